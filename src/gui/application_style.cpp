#include "gui/application_style.h"

#include <QApplication>
#include <QIconEngine>
#include <QPointer>
#include <QStyleOption>
#include <functional>
#include <optional>
#include <utility>

namespace kestrova {
namespace {

// An icon made by its first use; until then it claims to be there, as the style's always is.
class DeferredIconEngine : public QIconEngine {
  public:
    explicit DeferredIconEngine(std::function<QIcon()> make) : make_(std::move(make)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }
    QString iconName() override { return Icon().name(); }
    bool isNull() override { return made_ && icon_.isNull(); }
    QString key() const override { return QStringLiteral("kestrova.deferred"); }
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

  private:
    const QIcon& Icon() {
        if (!made_) {
            icon_ = make_();
            made_ = true;
        }
        return icon_;
    }

    std::function<QIcon()> make_;
    QIcon icon_;
    bool made_ = false;
};

}  // namespace

QIcon DeferredIconStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                      const QWidget* widget) const {
    if (standardIcon != SP_ToolBarHorizontalExtensionButton &&
        standardIcon != SP_ToolBarVerticalExtensionButton) {
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    }
    // Asked for later with what it was asked for with: the option as it is now, the widget while
    // it lives.
    std::optional<QStyleOption> kept;
    if (option != nullptr) {
        kept = *option;
        kept->styleObject = nullptr;
    }
    QPointer<QStyle> base = baseStyle();
    QPointer<const QWidget> asking = widget;
    return QIcon(new DeferredIconEngine([base, standardIcon, kept, asking] {
        return base ? base->standardIcon(standardIcon, kept ? &*kept : nullptr, asking.data())
                    : QIcon();
    }));
}

void InstallApplicationStyle() { QApplication::setStyle(new DeferredIconStyle); }

}  // namespace kestrova
