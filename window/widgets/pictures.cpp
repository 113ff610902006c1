/*
 * Builds the game's fixed pictures pixel by pixel from constant tables, and fits any picture to an
 * image control. Two-colour pictures start as an all-white mono image and get black pixels set;
 * sixteen-colour pictures get one index per pixel into a 16-entry table. Some pictures reuse
 * others: the correction marker repaints the point marker's drawing in red, and the program icon
 * overwrites the window icon's centre. A control's painted image takes its size from drawnSize and
 * is filled by renderForControl, which leaves white pixels transparent.
 */
#include "pictures.h"

#include "numberline.h"

#include <QColor>
#include <QList>

#include <array>
#include <string_view>
#include <utility>

namespace volmik
{

namespace
{

constexpr int lineWidth = 900;
constexpr int lineHeight = 20;
// Ticks stop at x = 880; the arrowhead runs, from 885 to 899, lie beyond the last tick and inside
// the 900-pixel width.
constexpr int lastTick = 880;

// A horizontal span of black pixels on one row, with first and last both included.
struct Run {
    int row;
    int first;
    int last;
};

// Besides the axis rows and the last tick; the same on the three lines.
constexpr std::array<Run, 8> arrowhead{{
    {4, 885, 888},
    {5, 885, 891},
    {6, 888, 894},
    {7, 891, 897},
    {10, 892, 899},
    {11, 889, 896},
    {12, 885, 892},
    {13, 885, 889},
}};

constexpr int markerWidth = 20;
constexpr int markerHeight = 50;
constexpr int crossLastRow = 20;
// The letter fills rows 31 to 49; letterA is sized markerHeight - letterTop (19 rows), so it ends
// on the marker's bottom row, and rows 21 to 30 stay white.
constexpr int letterTop = 31;

constexpr std::array<std::string_view, markerHeight - letterTop> letterA{
    "...........##.......", "..........###.......", "..........###.......", ".........####.......",
    "........######......", "........######......", ".......#######......", ".......###.###......",
    "......###..###......", "......###..####.....", ".....##########.....", "....###########.....",
    "....###########.....", "...####.....####....", "...###......####....", "...###.......###....",
    "..####.......####...", "..###........####...", "..###.........##....",
};

constexpr int iconSize = 32;

// One hexadecimal digit per pixel, an index into the 16-colour table.
constexpr std::array<std::string_view, iconSize> iconPixels{
    "99991199dd99dd1155555d555555d555", "999dd1199dd99dd5555d555555d55555",
    "9999dd1199dd99555d555555d555555d", "9dd99dd1199dd55d555555d555555d55",
    "99dd99dd11995d555555d555555d5555", "199dd99dd11d555555d555555d555555",
    "1199dd99dd555555d555555d555555d5", "d1199dd9955555d555555d555555d555",
    "dd1199dd5555d555555d555555d55555", "9dd1199555d5cccffccc5555d555555d",
    "99dd1155d55cfff44fffc5d555555d55", "d99dd5d555cff444444ffc55555d5555",
    "dd99d5555cff4ffffff4ffc55d555555", "9dd555555cf4ffccccff4fcd555555d5",
    "d555555d5cf4fccccccf4f666aaaee26", "55555d555f44fccffccf4666baaeee66",
    "ccc444cccf44fccffccf666bbaeee266", "4fcccff4fcf4fcccccc266bbbeee226b",
    "4ffcccf44cf4ffcccc226bbbaee222bb", "44fcccff4cff4ffff222bbbaae2226bb",
    "f4ffcccf44cff4442226bbaaa22266ba", "f44fcccff4fcfff42266baaae22666aa",
    "ff4ffcccf44fcccff666aaaee2666baa", "cf44fcccff4ffcc4446baaeee666bbae",
    "cff4ffcccf44fc4ccc4baeee266bbbee", "ccf44fcccff4ff4ccc44eee226bbbaee",
    "ccff4ffcccf44f4ccc444e222bbbaae2", "cccf44fcccff4fc444ccc4226bbaaa22",
    "cccff4ffcccf44c444ccc4466baaae22", "fcccf44fcccff4c444ccc4446aaaee26",
    "fcccff4ffcccf44ccc444ccc4aaeee66", "ffcccf44fcccff4ccc444ccc44eee266",
};

// With a 16-pixel glyph in a 32-pixel icon, an offset of 8 centres it: (32 - 16) / 2 = 8.
constexpr int glyphLeft = 8;
constexpr int glyphTop = 8;
constexpr int glyphSize = 16;

// The program icon's central square: a one-pixel "1/2".
constexpr std::array<std::string_view, glyphSize> glyph{
    "................", "................", "...#........#...", "..##.......#....",
    "...#......#.....", "...#.....#......", "..###...#.......", ".......#........",
    "......#.........", ".....#...###....", "....#...#...#...", "...#........#...",
    "..#........#....", "..........#.....", ".........#####..", "................",
};

constexpr std::array<QRgb, 16> iconColours{
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};

// black and white are indices into the mono table {black, white}; the other three index
// iconColours, whose entry 0 is also black.
constexpr int black = 0;
constexpr int white = 1;
constexpr int pureRed = 9;
constexpr int lime = 10;
constexpr int paletteWhite = 15;

// Filling with index 1 makes the picture all white, so callers only set black pixels.
QImage twoColourPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_Mono);
    image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    image.fill(white);
    return image;
}

// The pixels are not filled here; each caller sets every pixel itself.
QImage sixteenColourPicture(int width, int height, const std::array<QRgb, 16> &colours)
{
    QImage image(width, height, QImage::Format_Indexed8);
    image.setColorTable(QList<QRgb>(colours.begin(), colours.end()));
    return image;
}

void blacken(QImage &image, int row, int first, int last)
{
    for (int x = first; x <= last; ++x)
        image.setPixel(x, row, black);
}

// Only '0'-'9' and lowercase 'a'-'f' are expected: 'd' gives 13 - 10... 'd' - 'a' + 10 = 13.
int hexDigit(char c)
{
    return c <= '9' ? c - '0' : c - 'a' + 10;
}

} // namespace

// The axis is rows 8 and 9 across the full width, then the arrowhead, then full-height ticks every
// step pixels from x = 0 up to 880.
QImage graduatedLine(int level)
{
    QImage line = twoColourPicture(lineWidth, lineHeight);
    blacken(line, 8, 0, lineWidth - 1);
    blacken(line, 9, 0, lineWidth - 1);
    for (const Run &run : arrowhead)
        blacken(line, run.row, run.first, run.last);
    // The spacing must be positive or the tick loop never ends; the header limits level to 1, 2 or
    // 3.
    const int s = step(level).value();
    for (int x = 0; x <= lastTick; x += s)
        for (int y = 0; y < lineHeight; ++y)
            line.setPixel(x, y, black);
    return line;
}

QImage markBar()
{
    // Columns 1 to 3 are black on every row, which leaves a white column on each side.
    QImage bar = twoColourPicture(5, 50);
    for (int y = 0; y < bar.height(); ++y)
        blacken(bar, y, 1, 3);
    return bar;
}

QImage pointMarker()
{
    // Row 0 lists columns -1, 0, 1, 18, 19 and 20 and keeps 0, 1, 18 and 19; at row 10 the two
    // strokes meet over columns 8 to 11.
    QImage marker = twoColourPicture(markerWidth, markerHeight);
    // Two strokes three pixels wide, clipped to the picture.
    for (int r = 0; r <= crossLastRow; ++r)
        for (int c : {r - 1, r, r + 1, 18 - r, 19 - r, 20 - r})
            if (c >= 0 && c < markerWidth)
                marker.setPixel(c, r, black);
    // Row i of the letter lands on y = 31 + i.
    for (int i = 0; i < int(letterA.size()); ++i)
        for (int x = 0; x < markerWidth; ++x)
            if (letterA[i][x] == '#')
                marker.setPixel(x, letterTop + i, black);
    return marker;
}

QImage correctionMarker()
{
    std::array<QRgb, 16> colours = iconColours;
    std::swap(colours[7], colours[8]);
    // The mono drawing fixes the shape; each of its black pixels becomes pure red, and every other
    // pixel becomes palette white.
    const QImage drawing = pointMarker();
    QImage marker = sixteenColourPicture(markerWidth, markerHeight, colours);
    for (int y = 0; y < markerHeight; ++y)
        for (int x = 0; x < markerWidth; ++x)
            marker.setPixel(x, y, drawing.pixelIndex(x, y) == black ? pureRed : paletteWhite);
    return marker;
}

QImage windowIcon()
{
    // Each character of iconPixels[y] gives the index for column x, so 'c' selects entry 12.
    QImage icon = sixteenColourPicture(iconSize, iconSize, iconColours);
    for (int y = 0; y < iconSize; ++y)
        for (int x = 0; x < iconSize; ++x)
            icon.setPixel(x, y, hexDigit(iconPixels[y][x]));
    return icon;
}

QImage programIcon()
{
    // The whole 16x16 square at (8, 8) is replaced, as lime for '#' and black for '.'.
    QImage icon = windowIcon();
    for (int y = 0; y < glyphSize; ++y)
        for (int x = 0; x < glyphSize; ++x)
            icon.setPixel(glyphLeft + x, glyphTop + y, glyph[y][x] == '#' ? lime : black);
    return icon;
}

QSize drawnSize(QSize picture, QSize control)
{
    const int w = picture.width();
    const int h = picture.height();
    const int cw = control.width();
    const int ch = control.height();
    // A picture that fits, edges included, keeps its natural size.
    if (w <= cw && h <= ch)
        return picture;
    const double aspect = double(w) / double(h);
    int dw = 0;
    int dh = 0;
    // The longer side fills the control first and the other side is shrunk; if it still overflows,
    // that side is clamped instead. For example, 100x200 in a 40x300 control gives 150x300 first,
    // then 40x80. Truncation can yield 0: 1000x3 in 100x100 gives 100x0.
    if (w > h) {
        dw = cw;
        dh = int(cw / aspect);
        if (dh > ch) {
            dh = ch;
            dw = int(ch * aspect);
        }
    } else {
        dh = ch;
        dw = int(ch * aspect);
        if (dw > cw) {
            dw = cw;
            dh = int(cw / aspect);
        }
    }
    return {dw, dh};
}

QImage renderForControl(const QImage &picture, QSize control)
{
    QImage out(control, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    // Bounding the size keeps every row and column written below inside out.
    const QSize drawn = drawnSize(picture.size(), control).boundedTo(control);
    const int w = picture.width();
    const int h = picture.height();
    // Nearest neighbour by integer arithmetic: drawn pixel x takes source column x * w / dw.
    for (int y = 0; y < drawn.height(); ++y) {
        // Nearest neighbour: with w = 400 and a drawn width of 300, x = 299 reads column 299 * 400
        // / 300 = 398. Widening to qint64 keeps the product from overflowing.
        const int sy = int(qint64(y) * h / drawn.height());
        // The cast matches the format's 32 bits per pixel.
        auto *row = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < drawn.width(); ++x) {
            const int sx = int(qint64(x) * w / drawn.width());
            const QRgb colour = picture.pixel(sx, sy);
            // Only the RGB bits are compared, so white of any alpha is skipped and stays
            // transparent.
            if ((colour & RGB_MASK) != (qRgb(255, 255, 255) & RGB_MASK))
                row[x] = qPremultiply(colour);
        }
    }
    return out;
}

} // namespace volmik
