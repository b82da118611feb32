#include "surface_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "gamen_surface.h"

namespace ui {

namespace {

class SurfaceInterface : public QAccessibleWidget {
  public:
    explicit SurfaceInterface(GamenSurface* surface)
        : QAccessibleWidget(surface, QAccessible::Canvas) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Description) {
            return static_cast<const GamenSurface*>(widget())->description();
        }
        return QAccessibleWidget::text(t);
    }
};

class AnnouncerInterface : public QAccessibleWidget {
  public:
    explicit AnnouncerInterface(SurfaceAnnouncer* announcer)
        : QAccessibleWidget(announcer, QAccessible::Notification) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            return static_cast<const SurfaceAnnouncer*>(widget())->words();
        }
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* surfaceInterfaces(const QString& className, QObject* object) {
    if (className == QLatin1String("ui::GamenSurface")) {
        return new SurfaceInterface(static_cast<GamenSurface*>(object));
    }
    if (className == QLatin1String("ui::SurfaceAnnouncer")) {
        return new AnnouncerInterface(static_cast<SurfaceAnnouncer*>(object));
    }
    return nullptr;
}

}  // namespace

void installSurfaceAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(surfaceInterfaces);
        return true;
    }();
    (void)installed;
}

SurfaceAnnouncer::SurfaceAnnouncer(QWidget* surface) : QWidget(surface) {
    setObjectName(QStringLiteral("announcer"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    // One pixel in a corner of the surface, drawing nothing: it is there for screen readers.
    setGeometry(0, 0, 1, 1);
    show();
}

void SurfaceAnnouncer::announce(const QString& words) {
    words_ = words;
    // Told as shown anew, it is a new notification, even with the same words as the last. Only
    // the screen readers are told (nothing is done while none listens): the widget stays.
    QAccessibleEvent hidden(this, QAccessible::ObjectHide);
    QAccessible::updateAccessibility(&hidden);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

}  // namespace ui
