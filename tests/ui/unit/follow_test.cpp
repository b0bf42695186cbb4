#include <gtest/gtest.h>
#include <QQuickItem>
#include <memory>
#include "ui/follow.h"

namespace orv::ui {
namespace {

// The properties named are copied at once and at each change, each onto the
// one named at its place; a name either side lacks is passed over; the copies
// end with either object, and the other goes on unharmed.
TEST(Follow, CopiesNamedPropertiesAsTheyChangeWhileBothAreThere) {
  Follow follow;
  auto from = std::make_unique<QQuickItem>();
  auto to = std::make_unique<QQuickItem>();
  from->setWidth(10);
  from->setHeight(20);
  from->setOpacity(0.5);
  follow.copy(from.get(), to.get(), {"width", "height", "no_such", "opacity"}, {"height", "width", "x", "no_such"});
  EXPECT_EQ(to->height(), 10);
  EXPECT_EQ(to->width(), 20);
  EXPECT_EQ(to->x(), 0);
  EXPECT_EQ(to->opacity(), 1);
  from->setWidth(30);
  EXPECT_EQ(to->height(), 30);
  EXPECT_EQ(to->width(), 20);
  from->setHeight(40);
  EXPECT_EQ(to->width(), 40);
  to->setWidth(5);  // its own change goes nowhere
  EXPECT_EQ(from->height(), 40);

  to.reset();
  from->setWidth(50);  // nothing left to copy onto
  auto other = std::make_unique<QQuickItem>();
  follow.copy(from.get(), other.get(), {"width"}, {"height"});
  EXPECT_EQ(other->height(), 50);
  from.reset();
  other->setHeight(7);
  EXPECT_EQ(other->height(), 7);
}

}  // namespace
}  // namespace orv::ui
