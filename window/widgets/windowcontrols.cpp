/*
 * Flattens the window's named controls into one array of widget pointers, in creation order, so
 * code can walk every control without naming each one.
 */
#include "windowcontrols.h"

#include "controls.h"
#include "imagebox.h"

#include <QGroupBox>
#include <QProgressBar>

namespace volmik
{

std::array<QWidget *, controlCount> inOrder(const WindowControls &c)
{
    const auto all = std::to_array<QWidget *>(
        {c.dg3,    c.g01,     c.g02,      c.g03,      c.g04,    c.g05,    c.g06,    c.dg2,
         c.dg1,    c.welcome, c.pt,       c.consigne, c.indic,  c.deno,   c.nume,   c.trait,
         c.l01,    c.l02,     c.l03,      c.l04,      c.l05,    c.l06,    c.Label1, c.pt2,
         c.preciz, c.Label2,  c.asklevel, c.level1,   c.level2, c.level3, c.depart, c.potard,
         c.valid,  c.ok,      c.jarre,    c.Button1});
    // With the header's size check, adding a member without raising controlCount and listing it
    // here fails to build.
    static_assert(std::tuple_size_v<decltype(all)> == controlCount, "one entry for each control");
    return all;
}

} // namespace volmik
