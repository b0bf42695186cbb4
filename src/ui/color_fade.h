// A colour that fades to each new value it is given, as a list row's look
// does on hover and selection: `ColorFade on color { to: ...; duration: ... }`.
// It fades from the colour shown at the change (also in the middle of a fade),
// with the program's ease-out curve, and takes the new colour at once while
// `jump` is set or the duration is 0. One object a row, with an animation
// only while it fades, in place of a Behavior and its ColorAnimation.
#pragma once
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQmlProperty>
#include <QVariantAnimation>
#include <functional>
#include <QtQml/qqmlpropertyvaluesource.h>
#include <QtQml/qqmlregistration.h>

namespace orv::ui {

// Fades from `from` to `to` in `ms` on `curve`, in an animation of `owner`
// held in `fade` only while it runs (one running there is stopped first):
// `show` takes each colour, `ended` is told after the last.
void fade_colour(QObject* owner, QPointer<QVariantAnimation>& fade, const QColor& from, const QColor& to, int ms,
                 const QEasingCurve& curve, std::function<void(const QColor&)> show,
                 std::function<void()> ended = {});
// Stops the fade held in `fade`, if one runs, and lets it go.
void stop_colour_fade(QPointer<QVariantAnimation>& fade);

class ColorFade : public QObject, public QQmlPropertyValueSource {
  Q_OBJECT
  Q_INTERFACES(QQmlPropertyValueSource)
  QML_ELEMENT
  Q_PROPERTY(QColor to READ to WRITE set_to NOTIFY toChanged)
  Q_PROPERTY(int duration READ duration WRITE set_duration NOTIFY durationChanged)
  Q_PROPERTY(bool jump READ jump WRITE set_jump NOTIFY jumpChanged)
  // Whether a fade runs now.
  Q_PROPERTY(bool running READ running NOTIFY runningChanged)
 public:
  explicit ColorFade(QObject* parent = nullptr);
  void setTarget(const QQmlProperty& property) override;

  QColor to() const { return m_to; }
  void set_to(const QColor& colour);
  int duration() const { return m_duration; }
  void set_duration(int ms);
  bool jump() const { return m_jump; }
  void set_jump(bool jump);
  bool running() const { return m_fade != nullptr; }

  // The curve of the fade: fast at first, slow at the end.
  static QEasingCurve curve();

 signals:
  void toChanged();
  void durationChanged();
  void jumpChanged();
  void runningChanged();

 private:
  void show(const QColor& colour);
  void stop();

  QQmlProperty m_target;
  QColor m_to;
  int m_duration = 0;
  bool m_jump = false;
  bool m_set = false;  // `to` has been given
  QPointer<QVariantAnimation> m_fade;
};

}  // namespace orv::ui
