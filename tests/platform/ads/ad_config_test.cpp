/*
 * Feeds the `--ads` option parser lists of key and value pairs: one list that sets nearly
 * everything, then a table of single bad pairs that must each be refused with a message naming the
 * culprit.
 */
#include <gtest/gtest.h>

#include "platform/ads/ad_config.h"

namespace {

using bl::AdFormat;

// Order in the list must not matter. The rewarded chance of 0 comes before the general 0.25 and
// still holds, while the formats without a key of their own take 0.25.
TEST(AdsConfig, ParsesKeysAndPerFormatFillWinsOverFill) {
  bl::AdsConfig c;
  std::string error;
  ASSERT_TRUE(bl::ParseAdsConfig({{"fill_rewarded", "0"},
                                  {"fill", "0.25"},
                                  {"latency", "1.5"},
                                  {"show", "3"},
                                  {"init", "0"},
                                  {"fail", "1"},
                                  {"consent", "1"},
                                  {"consent_fail", "form"},
                                  {"pause", "1"}},
                                 c, error))
      << error;
  EXPECT_FLOAT_EQ(c.Fill(AdFormat::Banner), 0.25f);
  EXPECT_FLOAT_EQ(c.Fill(AdFormat::AppOpen), 0.25f);
  EXPECT_FLOAT_EQ(c.Fill(AdFormat::Rewarded), 0.0f);
  EXPECT_DOUBLE_EQ(c.latency, 1.5);
  EXPECT_DOUBLE_EQ(c.show, 3);
  EXPECT_DOUBLE_EQ(c.init, 0);
  EXPECT_FLOAT_EQ(c.fail, 1);
  EXPECT_TRUE(c.consentRequired);
  EXPECT_EQ(c.consentFail, bl::ConsentFailure::Form);
  EXPECT_TRUE(c.pauseApp);
}

TEST(AdsConfig, RejectsBadKeysAndValuesNamingThem) {
  struct Case {
    std::string key, value, mention;
  };
  // Numeric cases sit just outside a range or are no number at all; "nan" is listed because it
  // passes a plain less-than-zero check.
  const Case cases[] = {
      {"fill", "2", "fill needs a chance from 0 to 1, not \"2\""},
      {"fill", "-0.1", "fill needs"},
      {"fill_banner", "x", "fill_banner needs"},
      {"fill_video", "1", "unknown key \"fill_video\""},
      {"latency", "-1", "latency needs seconds"},
      {"latency", "nan", "latency needs seconds"},
      {"show", "1e9", "show needs seconds"},
      {"fail", "yes", "fail needs"},
      {"consent", "2", "consent needs 0 or 1"},
      {"consent_fail", "sometimes", "consent_fail needs none, update or form"},
      {"speed", "1", "unknown key \"speed\""},
  };
  for (const Case& c : cases) {
    bl::AdsConfig out;
    // A marker value: a parser that wrote into the config before finding the error would lose it.
    out.latency = 42;
    std::string error;
    EXPECT_FALSE(bl::ParseAdsConfig({{c.key, c.value}}, out, error)) << c.key << "=" << c.value;
    EXPECT_NE(error.find("option --ads: "), std::string::npos) << error;
    EXPECT_NE(error.find(c.mention), std::string::npos) << error;
    EXPECT_DOUBLE_EQ(out.latency, 42) << "a failed parse leaves the config alone";
  }
}

}  // namespace
