#pragma once

#include <QProxyStyle>
#include <QStyleOptionButton>

namespace ui {

// The look of the worksheet's controls on top of the platform's style: the graphical step
// buttons are filled flat in their own background colour (set as the button's "faceColour"
// property), and the narrow option buttons and check boxes keep their caption close to the
// mark; every push button that has the focus shows a dark outline inside its border. A style,
// unlike a style sheet, costs nothing at start-up. The marks and their spacing
// grow and shrink with the window's scale, as the captions do.
class WorksheetStyle : public QProxyStyle {
  public:
    static constexpr const char* kFaceColour = "faceColour";

    void setScale(double scale) { scale_ = scale; }

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;

    // The dark blue of a push button's focus outline.
    static constexpr QRgb kFocusOutline = qRgb(0x0b, 0x3d, 0x91);

  private:
    void drawFlatBevel(const QStyleOptionButton& option, QColor fill, QPainter* painter) const;
    void drawFocusOutline(const QRect& rect, QPainter* painter) const;

    double scale_ = 1;
};

}  // namespace ui
