#include "paper_bold.h"

#include <QFontInfo>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <climits>
#include <vector>

namespace ui {

namespace {

// Above this size the font engine leaves a bold of a regular face regular, on the screen too.
constexpr int kLargestMadeUpBoldPixels = 63;

// Where a painter's drawText puts its runs of text, and nothing else: a paint engine that
// notes each run with the transform it is drawn under and draws nothing.
class TextRunNotes : public QPaintEngine {
  public:
    struct Run {
        QTransform transform;
        QPointF baseline;
        QFont font;
        QString text;
    };

    TextRunNotes() : QPaintEngine(AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }
    void updateState(const QPaintEngineState& state) override {
        if (state.state() & DirtyTransform) {
            transform_ = state.transform();
        }
    }
    void drawTextItem(const QPointF& baseline, const QTextItem& item) override {
        runs_.push_back({transform_, baseline, item.font(), item.text()});
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
    }

    const std::vector<Run>& runs() const { return runs_; }

  private:
    QTransform transform_;
    std::vector<Run> runs_;
};

// A device of the size and resolution of the one painted on, so that text is laid out as there.
class TextRunDevice : public QPaintDevice {
  public:
    explicit TextRunDevice(const QPaintDevice& like)
        : width_(like.width()),
          height_(like.height()),
          widthMm_(like.widthMM()),
          heightMm_(like.heightMM()),
          dpiX_(like.logicalDpiX()),
          dpiY_(like.logicalDpiY()) {}

    QPaintEngine* paintEngine() const override { return &notes_; }
    const std::vector<TextRunNotes::Run>& runs() const { return notes_.runs(); }

  protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
            case PdmWidth:
                return width_;
            case PdmHeight:
                return height_;
            case PdmWidthMM:
                return widthMm_;
            case PdmHeightMM:
                return heightMm_;
            case PdmNumColors:
                return INT_MAX;
            case PdmDepth:
                return 32;
            case PdmDpiX:
            case PdmPhysicalDpiX:
                return dpiX_;
            case PdmDpiY:
            case PdmPhysicalDpiY:
                return dpiY_;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return int(devicePixelRatioFScale());
        }
        return 0;
    }

  private:
    int width_;
    int height_;
    int widthMm_;
    int heightMm_;
    int dpiX_;
    int dpiY_;
    mutable TextRunNotes notes_;
};

void fillOutlines(QPainter& painter, QPainterPath outlines) {
    // The thickened contours of a glyph may cross one another: all of their inside is ink.
    outlines.setFillRule(Qt::WindingFill);
    painter.fillPath(outlines, painter.pen().brush());
}

}  // namespace

bool boldLostOnDevice(const QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    if (engine == nullptr ||
        (engine->type() != QPaintEngine::Pdf && engine->type() != QPaintEngine::SVG)) {
        // A raster engine thickens the glyphs as the screen does; a picture keeps the text
        // for the device it is played on.
        return false;
    }
    const QFont& font = painter.font();
    const QFontInfo face = painter.fontInfo();
    // As the FreeType font engine decides to make a bold up: bold asked of a face that is not
    // bold, proportional and not too large.
    return font.weight() >= QFont::Bold && face.weight() < QFont::Bold && !face.fixedPitch() &&
           face.pixelSize() <= kLargestMadeUpBoldPixels;
}

void drawMadeUpBold(QPainter& painter, const QPointF& baseline, const QString& text) {
    // The font engine that thickens the glyphs on the screen gives their outlines thickened
    // alike.
    QPainterPath outlines;
    outlines.addText(baseline, painter.font(), text);
    fillOutlines(painter, outlines);
}

void drawMadeUpBold(QPainter& painter, const QRectF& rect, int flags, const QString& text) {
    TextRunDevice device(*painter.device());
    {
        QPainter notes(&device);
        notes.setFont(painter.font());
        notes.drawText(rect, flags, text);
    }
    QPainterPath outlines;
    for (const TextRunNotes::Run& run : device.runs()) {
        QPainterPath glyphs;
        glyphs.addText(run.baseline, run.font, run.text);
        outlines.addPath(run.transform.map(glyphs));
    }
    fillOutlines(painter, outlines);
}

}  // namespace ui
