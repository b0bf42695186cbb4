/*
 * Runs a colour from one value to another in a QVariantAnimation and hands each step to a
 * callback, which for ColorFade writes the target property. The held pointer is both the handle of
 * the fade and the sign that one runs, so the handlers compare it with their own animation before
 * they act.
 */
#include "ui/color_fade.h"

namespace orv::ui {

void stop_colour_fade(QPointer<QVariantAnimation>& fade) {
  if (!fade) return;
  QVariantAnimation* running = fade;
  // Cleared before stop(), so that a signal sent while stopping no longer matches in the handlers
  // of fade_colour.
  fade = nullptr;
  running->stop();
  // Deleted later because this can run inside the animation's own finished signal.
  running->deleteLater();
}

void fade_colour(QObject* owner, QPointer<QVariantAnimation>& fade, const QColor& from, const QColor& to, int ms,
                 const QEasingCurve& curve, std::function<void(const QColor&)> show, std::function<void()> ended) {
  stop_colour_fade(fade);
  // The animation is the owner's child: `fade`, the owner's, outlives it.
  auto* made = new QVariantAnimation(owner);
  made->setStartValue(from);
  made->setEndValue(to);
  made->setDuration(ms);
  made->setEasingCurve(curve);
  QObject::connect(made, &QVariantAnimation::valueChanged, owner, [&fade, made, show](const QVariant& value) {
    if (fade == made) show(value.value<QColor>());
  });
  QObject::connect(made, &QVariantAnimation::finished, owner, [&fade, made, ended] {
    if (fade != made) return;
    // Let go before `ended` is told, so that running() is already false when runningChanged goes
    // out.
    stop_colour_fade(fade);
    if (ended) ended();
  });
  fade = made;
  made->start();
}

ColorFade::ColorFade(QObject* parent) : QObject(parent) {}

QEasingCurve ColorFade::curve() {
  QEasingCurve curve(QEasingCurve::BezierSpline);
  curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0, 1), QPointF(1, 1));
  return curve;
}

void ColorFade::setTarget(const QQmlProperty& property) {
  m_target = property;
  // A colour given before the target was known is written now.
  if (m_set) show(m_to);
}

void ColorFade::show(const QColor& colour) {
  if (m_target.isValid()) m_target.write(QVariant::fromValue(colour));
}

void ColorFade::stop() {
  if (!m_fade) return;
  stop_colour_fade(m_fade);
  emit runningChanged();
}

void ColorFade::set_to(const QColor& colour) {
  const bool first = !m_set;
  m_set = true;
  // The first colour goes on even if it equals the initial m_to, so that the target gets written.
  if (!first && colour == m_to) return;
  m_to = colour;
  emit toChanged();
  if (first || m_jump || m_duration <= 0 || !m_target.isValid()) {
    stop();
    show(colour);
    return;
  }
  // From the colour shown now, which a fade under way has reached.
  const QColor from = m_target.read().value<QColor>();
  const bool was_running = m_fade != nullptr;
  fade_colour(this, m_fade, from, colour, m_duration, curve(), [this](const QColor& c) { show(c); },
              [this] { emit runningChanged(); });
  if (!was_running) emit runningChanged();
}

void ColorFade::set_duration(int ms) {
  if (ms == m_duration) return;
  m_duration = ms;
  emit durationChanged();
}

void ColorFade::set_jump(bool jump) {
  if (jump == m_jump) return;
  m_jump = jump;
  emit jumpChanged();
}

}  // namespace orv::ui
