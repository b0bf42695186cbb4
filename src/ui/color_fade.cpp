#include "ui/color_fade.h"

namespace orv::ui {

ColorFade::ColorFade(QObject* parent) : QObject(parent) {}

QEasingCurve ColorFade::curve() {
  QEasingCurve curve(QEasingCurve::BezierSpline);
  curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0, 1), QPointF(1, 1));
  return curve;
}

void ColorFade::setTarget(const QQmlProperty& property) {
  m_target = property;
  if (m_set) show(m_to);
}

void ColorFade::show(const QColor& colour) {
  if (m_target.isValid()) m_target.write(QVariant::fromValue(colour));
}

void ColorFade::stop() {
  if (!m_fade) return;
  QVariantAnimation* fade = m_fade;
  m_fade = nullptr;
  fade->stop();
  fade->deleteLater();
  emit runningChanged();
}

void ColorFade::set_to(const QColor& colour) {
  const bool first = !m_set;
  m_set = true;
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
  if (m_fade) {
    m_fade->stop();
    m_fade->deleteLater();
  }
  auto* fade = new QVariantAnimation(this);
  fade->setStartValue(from);
  fade->setEndValue(colour);
  fade->setDuration(m_duration);
  fade->setEasingCurve(curve());
  connect(fade, &QVariantAnimation::valueChanged, this, [this, fade](const QVariant& value) {
    if (fade == m_fade) show(value.value<QColor>());
  });
  connect(fade, &QVariantAnimation::finished, this, [this, fade] {
    if (fade == m_fade) stop();
  });
  m_fade = fade;
  if (!was_running) emit runningChanged();
  fade->start();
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
