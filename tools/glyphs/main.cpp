// Draws the combination screen's button images into a folder (client/images): 34 × 34 pixels,
// 32 bits a pixel with no transparency, each on a square of the colour of the button it sits
// on, and a disabled version of each in light grey. Run it after changing a drawing and commit
// the images:   tav_glyphs client/images

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <functional>

namespace {

// Renders a fixed table of line drawings to PNG files, two per entry, in the folder named on the
// command line. The loop in main hands each drawing function to render with a background and a
// line colour, and render gives it a painter on a freshly filled square. The drawing functions
// keep no state: they set their own pens and use absolute coordinates on the 34 × 34 grid, with y
// growing downwards. A change to the size therefore doesn't scale them, and their points would
// have to be moved too.
constexpr int kSize = 34;
const QColor kOrange(0xCC, 0x5B, 0x2C);
const QColor kGrey(128, 128, 128);
const QColor kWhite(255, 255, 255);
const QColor kLightGrey(0xCC, 0xCC, 0xCC);
const QColor kDarkGreen(0x27, 0xAE, 0x60);

using Drawing = std::function<void(QPainter&, const QColor& line)>;

QPen linePen(const QColor& colour, qreal width) {
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The ring's stroke spans radii 7 to 10, so the handle, starting about 9.2 from the centre,
// overlaps it and leaves no gap.
void magnifier(QPainter& p, const QColor& c) {
    p.setPen(linePen(c, 3));
    p.drawEllipse(QPointF(14, 14), 8.5, 8.5);
    p.setPen(linePen(c, 4.5));
    p.drawLine(QPointF(20.5, 20.5), QPointF(28, 28));
}

void arrowLeft(QPainter& p, const QColor& c) {
    p.setPen(linePen(c, 4));
    p.drawLine(QPointF(8, 17), QPointF(26, 17));
    p.drawPolyline(QPolygonF({QPointF(15, 10), QPointF(8, 17), QPointF(15, 24)}));
}

void arrowRight(QPainter& p, const QColor& c) {
    p.setPen(linePen(c, 4));
    p.drawLine(QPointF(8, 17), QPointF(26, 17));
    p.drawPolyline(QPolygonF({QPointF(19, 10), QPointF(26, 17), QPointF(19, 24)}));
}

// Draws with the pen the caller has set. The arms end 6 below the tip when pointing up and 6 above
// it when pointing down: tip 14 with up gives arms at 20.
void chevron(QPainter& p, qreal tipY, bool up) {
    const qreal d = up ? 6 : -6;
    p.drawPolyline(QPolygonF({QPointF(10, tipY + d), QPointF(17, tipY), QPointF(24, tipY + d)}));
}

// The navigation buttons: a circle holding one or two chevrons.
Drawing navigation(int chevrons, bool up) {
    // Captures by value because the lambda outlives this call, stored in the glyph table.
    return [=](QPainter& p, const QColor& c) {
        p.setPen(linePen(c, 2.5));
        // Radius 15 plus half the pen width reaches 16.25 from the centre, so the ring just fits,
        // from 0.75 to 33.25.
        p.drawEllipse(QPointF(17, 17), 15, 15);
        p.setPen(linePen(c, 3));
        if (chevrons == 1) {
            // Both directions cover y 14 to 20, centred on 17.
            chevron(p, up ? 14 : 20, up);
        } else {
            chevron(p, up ? 10 : 24, up);
            chevron(p, 17, up);
        }
    };
}

void exitCircle(QPainter& p, const QColor& c) {
    p.setPen(linePen(c, 2.5));
    p.drawEllipse(QPointF(17, 17), 15, 15);
    p.setPen(linePen(c, 3));
    p.drawLine(QPointF(10, 17), QPointF(24, 17));
    p.drawPolyline(QPolygonF({QPointF(15.5, 11.5), QPointF(10, 17), QPointF(15.5, 22.5)}));
}

void backspace(QPainter& p, const QColor& c) {
    p.setPen(linePen(c, 2.5));
    p.drawPolygon(QPolygonF({QPointF(3, 17), QPointF(11, 8), QPointF(31, 8), QPointF(31, 26), QPointF(11, 26)}));
    p.drawLine(QPointF(16, 12.5), QPointF(25, 21.5));
    p.drawLine(QPointF(25, 12.5), QPointF(16, 21.5));
}

void pencil(QPainter& p, const QColor& c) {
    p.setPen(linePen(c, 2));
    QPainterPath body;
    body.moveTo(9, 25);  // the tip
    body.lineTo(11, 18);
    body.lineTo(23, 6);
    body.lineTo(28, 11);
    body.lineTo(16, 23);
    body.closeSubpath();
    p.drawPath(body);
    // Separates the sharpened tip from the shaft, along the edge they share.
    p.drawLine(QPointF(11, 18), QPointF(16, 23));
    p.setPen(linePen(c, 3));
    p.drawLine(QPointF(4, 30), QPointF(30, 30));
}

void checkMark(QPainter& p, const QColor& c) {
    p.setPen(linePen(c, 4.5));
    p.drawPolyline(QPolygonF({QPointF(7, 18), QPointF(14, 25), QPointF(27, 10)}));
}

struct Glyph {
    // Becomes the file name, so it must be unique: "exit" gives exit.png and exit_disabled.png.
    const char* name;
    Drawing draw;
    QColor background, line;                  // normal
    QColor disabledBackground, disabledLine;  // disabled
};

QImage render(const Drawing& draw, const QColor& background, const QColor& line) {
    QImage image(kSize, kSize, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and antialiased edges blend with what lies beneath, so
    // the fill must come before drawing.
    image.fill(background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    draw(painter, line);
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    // Checked after the application object is built, since Qt removes the options it recognises
    // from argc.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    // Navigation entries stay white when disabled and only their lines turn grey; the others turn
    // their background grey and keep white lines.
    const Glyph glyphs[] = {
        {"magnifier", magnifier, kOrange, kWhite, kLightGrey, kWhite},
        {"remove", arrowLeft, kOrange, kWhite, kLightGrey, kWhite},
        {"nav_first", navigation(2, true), kWhite, kOrange, kWhite, kLightGrey},
        {"nav_up", navigation(1, true), kWhite, kOrange, kWhite, kLightGrey},
        {"nav_down", navigation(1, false), kWhite, kOrange, kWhite, kLightGrey},
        {"nav_last", navigation(2, false), kWhite, kOrange, kWhite, kLightGrey},
        {"exit", exitCircle, kGrey, kWhite, kLightGrey, kWhite},
        {"backspace", backspace, kGrey, kWhite, kLightGrey, kWhite},
        {"clear", pencil, kGrey, kWhite, kLightGrey, kWhite},
        {"arrow_left", arrowLeft, kGrey, kWhite, kLightGrey, kWhite},
        {"arrow_right", arrowRight, kGrey, kWhite, kLightGrey, kWhite},
        {"confirm", checkMark, kDarkGreen, kWhite, kLightGrey, kWhite},
    };
    for (const Glyph& glyph : glyphs) {
        const QString name = QString::fromLatin1(glyph.name);
        // A failed first save skips the second, and the run then stops with images already written
        // left in place.
        const bool saved =
            render(glyph.draw, glyph.background, glyph.line).save(folder.filePath(name + ".png"), "PNG") &&
            render(glyph.draw, glyph.disabledBackground, glyph.disabledLine)
                .save(folder.filePath(name + "_disabled.png"), "PNG");
        if (!saved) {
            std::fprintf(stderr, "cannot write %s into %s\n", glyph.name, argv[1]);
            return 1;
        }
    }
    return 0;
}
