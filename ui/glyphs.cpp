/*
 * Draws the toolbar pictures in code, so no image files are needed. GlyphIcon prepares a
 * transparent pixmap and a painter, Draw picks the shapes for the requested glyph, and Page and
 * Letter supply the parts that are shared or made of text. As it uses QPixmap, the application
 * object must exist before the first call.
 */
#include "glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// The shapes below use fixed coordinates on this 24 by 24 grid, so changing Side alone would crop
// them or leave a margin instead of scaling them.
constexpr int Side = 24;

void Page(QPainter& p) {
  QPainterPath page;
  page.moveTo(5, 2);
  page.lineTo(15, 2);
  page.lineTo(20, 7);
  page.lineTo(20, 22);
  page.lineTo(5, 22);
  page.closeSubpath();
  p.setPen(QPen(QColor(60, 60, 60), 1));
  p.setBrush(Qt::white);
  p.drawPath(page);
  // These two lines draw the folded corner; they meet the outline at 15,2 and 20,7, where the
  // page's corner is cut off.
  p.drawLine(15, 2, 15, 7);
  p.drawLine(15, 7, 20, 7);
}

// Leaves its font and pen set on the painter, so anything drawn after it has to choose its own
// pen. The size is in pixels, which keeps the text the same on screens of different density.
void Letter(QPainter& p, const QRect& box, const QString& text, const QColor& colour, int pixelSize) {
  QFont f = p.font();
  f.setBold(true);
  f.setPixelSize(pixelSize);
  p.setFont(f);
  p.setPen(colour);
  p.drawText(box, Qt::AlignCenter, text);
}

void Draw(QPainter& p, Glyph glyph) {
  switch (glyph) {
    case Glyph::ParameterFile:
      Page(p);
      Letter(p, QRect(5, 7, 15, 15), "P", QColor(0, 90, 170), 11);
      break;
    case Glyph::Open:
      p.setPen(QPen(QColor(120, 90, 20), 1));
      p.setBrush(QColor(240, 200, 90));
      p.drawRect(2, 6, 19, 14);
      p.drawRect(2, 4, 8, 2);
      p.setBrush(QColor(250, 220, 120));
      p.drawPolygon(QPolygon({QPoint(5, 10), QPoint(23, 10), QPoint(20, 20), QPoint(2, 20)}));
      break;
    case Glyph::Save:
      p.setPen(QPen(QColor(30, 40, 90), 1));
      p.setBrush(QColor(60, 80, 170));
      p.drawRect(3, 3, 18, 18);
      p.setBrush(Qt::white);
      p.drawRect(6, 4, 12, 7);
      p.setBrush(QColor(200, 200, 210));
      p.drawRect(7, 14, 10, 7);
      break;
    case Glyph::Formulas:
      Letter(p, QRect(0, 0, Side, Side), "f(z)", QColor(20, 20, 20), 10);
      break;
    case Glyph::Colors:
      // Without a pen the three bars are exactly 6 wide and touch at x = 9 and x = 15, with no
      // outline between them.
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(220, 40, 40));
      p.drawRect(3, 4, 6, 16);
      p.setBrush(QColor(40, 170, 40));
      p.drawRect(9, 4, 6, 16);
      p.setBrush(QColor(40, 60, 220));
      p.drawRect(15, 4, 6, 16);
      break;
    case Glyph::Parameters:
      p.setPen(QPen(QColor(60, 60, 60), 2));
      // The lines lie at y = 6, 12 and 18. The knobs below are 4 high and start at 4, 10 and 16,
      // so each is centred on its line.
      for (int i = 0; i < 3; ++i) p.drawLine(4, 6 + i * 6, 20, 6 + i * 6);
      p.setBrush(QColor(0, 120, 200));
      p.setPen(QPen(QColor(0, 60, 120), 1));
      p.drawRect(7, 4, 3, 4);
      p.drawRect(14, 10, 3, 4);
      p.drawRect(10, 16, 3, 4);
      break;
    case Glyph::XYSize:
      p.setPen(QPen(QColor(60, 60, 60), 1, Qt::DashLine));
      p.setBrush(Qt::NoBrush);
      p.drawRect(3, 3, 17, 17);
      Letter(p, QRect(0, 0, Side, Side), "XY", QColor(120, 30, 120), 9);
      break;
    case Glyph::Zoom:
      p.setPen(QPen(QColor(40, 40, 40), 2));
      p.setBrush(QColor(200, 230, 255));
      p.drawEllipse(QPoint(10, 10), 6, 6);
      p.setPen(QPen(QColor(90, 60, 20), 3));
      p.drawLine(15, 15, 21, 21);
      break;
    case Glyph::Stop:
      p.setPen(QPen(QColor(120, 0, 0), 1));
      p.setBrush(QColor(210, 30, 30));
      p.drawPolygon(QPolygon({QPoint(8, 3), QPoint(16, 3), QPoint(21, 8), QPoint(21, 16), QPoint(16, 21),
                              QPoint(8, 21), QPoint(3, 16), QPoint(3, 8)}));
      p.setPen(QPen(Qt::white, 2));
      p.drawLine(8, 12, 16, 12);
      break;
    case Glyph::Reset:
      p.setPen(QPen(QColor(20, 110, 40), 2));
      p.setBrush(Qt::NoBrush);
      // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. The
      // arc starts at 60 degrees and spans 290, so it ends at 350 and leaves a gap of 70 degrees;
      // the arrowhead sits at its start.
      p.drawArc(QRect(4, 4, 16, 16), 60 * 16, 290 * 16);
      p.setBrush(QColor(20, 110, 40));
      p.setPen(Qt::NoPen);
      p.drawPolygon(QPolygon({QPoint(13, 1), QPoint(19, 5), QPoint(13, 8)}));
      break;
    case Glyph::About:
      p.setPen(QPen(QColor(0, 60, 140), 1));
      p.setBrush(QColor(40, 110, 210));
      p.drawEllipse(QPoint(12, 12), 9, 9);
      Letter(p, QRect(3, 3, 18, 18), "?", Qt::white, 13);
      break;
  }
}

}  // namespace

QIcon GlyphIcon(Glyph glyph) {
  QPixmap pixmap(Side, Side);
  // A new pixmap has undefined content, so it must be cleared before the shapes are drawn over it.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  Draw(p, glyph);
  // Painting is ended before the pixmap is handed to the icon, so that no painter is still active
  // on it when it is copied.
  p.end();
  return QIcon(pixmap);
}
