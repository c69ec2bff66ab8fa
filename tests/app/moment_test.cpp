// The programs' moments: ticks as they stand, seconds and m:ss to the nearest tick.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/moment.h"

namespace {

TEST(Moment, ReadsTicksSecondsAndMinutes) {
  struct Case {
    const char* text;
    std::optional<int> tick;
  };
  const Case cases[] = {
      {"0", 0},
      {"1061", 1061},
      {"0062", 62},
      {"62.5s", 1500},
      {"1:02.5", 1500},
      {"1:02", 1488},
      {"0:00", 0},
      {"104.625s", 2511},
      {"1:44.625", 2511},
      {"10s", 240},
      {"0.5s", 12},
      // A half tick (1/48 s = 0.0208333... s) is the edge: below it tick 0, from it tick 1.
      {"0.02s", 0},
      {"0.0208333s", 0},
      {"0.0208334s", 1},
      {"0.0625s", 2},  // one and a half ticks: up
      {"0.999999999s", 24},
      {"100000000", 100000000},
      {"4166666.6s", 99999998},
      {"4166666.666s", 100000000},
      // Not moments.
      {"", std::nullopt},
      {"62.5", std::nullopt},  // seconds say so
      {"s", std::nullopt},
      {".5s", std::nullopt},
      {"5.s", std::nullopt},
      {"-1", std::nullopt},
      {"+3", std::nullopt},
      {"1:2", std::nullopt},
      {"1:60", std::nullopt},
      {"1:02s", std::nullopt},
      {"1:02:03", std::nullopt},
      {":30", std::nullopt},
      {"1 s", std::nullopt},
      {"0x10", std::nullopt},
      {"1e3s", std::nullopt},
      {"0.0000000001s", std::nullopt},  // more places than are read
      {"100000001", std::nullopt},
      {"4166667s", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseMoment(c.text), c.tick) << '"' << c.text << '"';
}

TEST(Moment, SplitsTheMomentFromItsValue) {
  struct Case {
    const char* item;
    bool ok;
    int tick;
    const char* value;
  };
  const Case cases[] = {
      {"48:shot.png", true, 48, "shot.png"},
      {"62.5s:shot.png", true, 1500, "shot.png"},
      {"1:02.5:shot.png", true, 1500, "shot.png"},
      {"1:02:a:b.png", true, 1488, "a:b.png"},
      {"48:/shots/a:b.png", true, 48, "/shots/a:b.png"},
      {"1:02.png", true, 1, "02.png"},
      {"48:", false, 0, ""},
      {"shot.png", false, 0, ""},
      {":shot.png", false, 0, ""},
      {"soon:shot.png", false, 0, ""},
  };
  for (const Case& c : cases) {
    int tick = -1;
    std::string value;
    EXPECT_EQ(SplitMoment(c.item, tick, value), c.ok) << c.item;
    if (c.ok) {
      EXPECT_EQ(tick, c.tick) << c.item;
      EXPECT_EQ(value, c.value) << c.item;
    }
  }
}

}  // namespace
