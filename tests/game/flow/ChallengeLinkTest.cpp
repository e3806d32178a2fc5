// A challenge link carries its name and record whole, and any damaged or
// foreign link is told apart without a crash or an unbounded read.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/flow/ChallengeLink.h"
#include "game/flow/ChallengeRace.h"
#include "platform/text/Base64Url.h"

namespace hop {
namespace {

// The page has a query of its own, which a link must keep in front of the fragment it adds.
const std::string kPage = "https://friends.example/hop/index.html?seed=3";

// Gives the same content at each call, so a test can compare an opened link with a second
// Sample().
Challenge Sample() {
  Challenge c;
  c.name = "Zoë";
  c.finishSeconds = 41.237;
  // Mostly zero bytes, with i % 251 at every seventh place: 7 at i = 7, 133 at i = 133, 1 at i =
  // 252. A record treated as a C string would end at its first byte, and one treated as text would
  // break at the values above 127.
  for (int i = 0; i < 3000; ++i) c.record += static_cast<char>(i % 7 == 0 ? i % 251 : 0);
  return c;
}

TEST(ChallengeLinkTest, ALinkCarriesItsNameAndRecordWhole) {
  const Challenge sent = Sample();
  const std::string link = ChallengeLink::Make(kPage + "#old", sent);
  // The old fragment has to be replaced, not extended: "#race=" follows the page directly.
  EXPECT_EQ(link.rfind(kPage + "#race=", 0), 0u) << link;
  // The whole address, the fragment with its '#', and the fragment without it must all open alike.
  for (const std::string& opened : {link, link.substr(link.find('#')), link.substr(link.find('#') + 1)}) {
    const ChallengeLink::Opened got = ChallengeLink::Open(opened);
    ASSERT_TRUE(got.challenge) << opened;
    EXPECT_EQ(got.problem, ChallengeLink::Problem::None);
    EXPECT_EQ(got.challenge->name, sent.name);
    EXPECT_EQ(got.challenge->record, sent.record);
    // An exact comparison: the time must come back as the same double, not merely close to it.
    EXPECT_EQ(got.challenge->finishSeconds, 41.237);
  }
  // A run that never reached the exit says so.
  Challenge fell = sent;
  fell.finishSeconds.reset();
  EXPECT_FALSE(ChallengeLink::Open(ChallengeLink::Make(kPage, fell)).challenge->finishSeconds);
  // Only URL-safe characters after the '#'.
  EXPECT_EQ(link.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_=",
                                   link.find('#') + 1),
            std::string::npos);
}

TEST(ChallengeLinkTest, ANameIsShownSafeAndShort) {
  Challenge c = Sample();
  // 213 bytes with two control characters, one byte that is never valid UTF-8, and a long tail to
  // be cut.
  c.name = std::string("Bad\x01\x1B[2Jname\xFF") + std::string(200, 'x');
  const auto got = ChallengeLink::Open(ChallengeLink::Make(kPage, c));
  ASSERT_TRUE(got.challenge);
  EXPECT_EQ(got.challenge->name.find_first_of("\x01\x1B"), std::string::npos);
  EXPECT_LE(got.challenge->name.size(), ChallengeLink::kMaxNameBytes);
  // The control characters vanish while the harmless "[2J" after the escape stays as text, and the
  // bad byte becomes U+FFFD, which is EF BF BD in UTF-8.
  EXPECT_EQ(got.challenge->name.rfind("Bad[2Jname\xEF\xBF\xBDxxx", 0), 0u) << got.challenge->name;
}

TEST(ChallengeLinkTest, DamagedAndForeignLinksAreToldApart) {
  using P = ChallengeLink::Problem;
  const std::string good = ChallengeLink::Make(kPage, Sample());
  // The index of the first encoded character, 5 being the length of "race=".
  const std::size_t text = good.find("race=") + 5;
  std::string flipped = good, cut = good.substr(0, good.size() - 9), badChar = good, otherVersion;
  // Picks a letter that differs from the one present, so the link is changed whatever the sample
  // encodes to.
  flipped[text + 40] = flipped[text + 40] == 'A' ? 'B' : 'A';
  badChar[text + 3] = '%';
  // The first decoded byte is 7. Such a link counts as foreign, not as damaged, although it
  // carries the "race=" prefix.
  otherVersion = kPage + "#race=" + Base64Url::Encode(std::string("\x07", 1) + "whatever");
  const std::string huge = kPage + "#race=" + std::string(ChallengeLink::kMaxLinkChars + 4, 'A');
  // An empty record, a name longer than any link makes.
  const std::string empty = ChallengeLink::Make(kPage, Challenge{"Ann", 30.0, ""});
  struct Case {
    std::string link;
    P problem;
  };
  // Without "#race=" a link is not a challenge at all; with it, content that fails to open is
  // damaged, apart from the first byte of 7 above. "AQ" decodes to the single byte 1 with nothing
  // after it, so it is damaged and not foreign. The empty record comes straight from Make, so Open
  // has to refuse it on its own account.
  const std::vector<Case> cases = {
      {good, P::None},
      {flipped, P::Damaged},
      {cut, P::Damaged},
      {badChar, P::Damaged},
      {kPage + "#race=", P::Damaged},
      {kPage + "#race=AQ", P::Damaged},
      {huge, P::Damaged},
      {empty, P::Damaged},
      {otherVersion, P::NotAChallenge},
      {kPage + "#section-2", P::NotAChallenge},
      {kPage + "#javascript:alert(1)", P::NotAChallenge},
      {kPage, P::NotAChallenge},
  };
  for (const Case& c : cases) {
    const ChallengeLink::Opened got = ChallengeLink::Open(c.link);
    // Only the first 120 characters are printed, as the oversized link would flood the output.
    EXPECT_EQ(got.problem, c.problem) << c.link.substr(0, 120);
    EXPECT_EQ(got.challenge.has_value(), c.problem == P::None) << c.link.substr(0, 120);
  }
  EXPECT_EQ(ChallengeLink::Message(P::Damaged), "This challenge link is damaged");
}

// Asks looks only for a non-empty fragment. "#x" asks although it is no challenge, and it is left
// to Open to say so.
TEST(ChallengeLinkTest, OnlyAPageWithAFragmentAsksForAChallenge) {
  EXPECT_FALSE(ChallengeLink::Asks(kPage));
  EXPECT_FALSE(ChallengeLink::Asks(kPage + "#"));
  EXPECT_TRUE(ChallengeLink::Asks(kPage + "#x"));
}

TEST(ChallengeLinkTest, Crc32MatchesTheStandardCheckValue) {
  EXPECT_EQ(ChallengeLink::Crc32("123456789"), 0xCBF43926u);
  // CRC-32 starts from all ones and inverts at the end, so with no bytes the two cancel to 0.
  EXPECT_EQ(ChallengeLink::Crc32(""), 0u);
}

}  // namespace
}  // namespace hop

namespace hop {
namespace {

// ChallengeRace keeps the pending challenge, the problem, the page and the last record between
// calls, so it is reset on both sides of each test.
class ChallengeRaceTest : public ::testing::Test {
 protected:
  void SetUp() override { ChallengeRace::Reset(); }
  void TearDown() override { ChallengeRace::Reset(); }
};

TEST_F(ChallengeRaceTest, TheEndSaysWhoWon) {
  struct Case {
    std::optional<double> mine, theirs;
    const char* text;
  } cases[] = {
      {30.0, 31.234, "You beat Ana by 1.23 s!"}, {31.5, 31.0, "Ana wins by 0.50 s"},
      {31.001, 31.0, "Dead heat with Ana!"},     {30.0, std::nullopt, "You beat Ana!"},
      {std::nullopt, 29.0, "Ana wins!"},         {std::nullopt, std::nullopt, "Neither of you finished"},
  };
  // A margin is named only when both finished: 31.234 - 30.0 shows as 1.23. A gap of 0.001 would
  // show as 0.00 and is called a dead heat. With one time absent, the one who finished wins.
  for (const Case& c : cases) EXPECT_EQ(ChallengeRace::VersusText("Ana", c.mine, c.theirs), c.text);
}

TEST_F(ChallengeRaceTest, ALinkOpenedWaitsForItsRaceAndAProblemIsToldOnce) {
  ChallengeRace::Open(ChallengeLink::Make(kPage, Sample()));
  ASSERT_TRUE(ChallengeRace::Pending());
  // Pending only looks: the challenge is still there after the check above.
  EXPECT_EQ(ChallengeRace::Pending()->record, Sample().record);
  EXPECT_EQ(ChallengeRace::TakeProblem(), ChallengeLink::Problem::None);

  // "AQAA" decodes to the bytes 1, 0, 0, too little for a challenge. Opening it must also drop the
  // good challenge still pending from before.
  ChallengeRace::Open(kPage + "#race=AQAA");
  EXPECT_FALSE(ChallengeRace::Pending());
  EXPECT_EQ(ChallengeRace::TakeProblem(), ChallengeLink::Problem::Damaged);
  // Taking the problem clears it, so the same message is not shown twice.
  EXPECT_EQ(ChallengeRace::TakeProblem(), ChallengeLink::Problem::None);
}

TEST_F(ChallengeRaceTest, ALinkToTheLastRaceNeedsAPageAndARecord) {
  EXPECT_FALSE(ChallengeRace::LinkOfLastRace("Bo"));
  // A record alone is not enough, as there is no page yet to build the link on.
  ChallengeRace::SetLastRecord("some record");
  EXPECT_FALSE(ChallengeRace::LinkOfLastRace("Bo"));
  // The page may itself have been opened from a challenge, so its old fragment must give way to
  // the new one.
  ChallengeRace::SetPage(kPage + "#race=an-older-one");
  const auto link = ChallengeRace::LinkOfLastRace("Bo");
  ASSERT_TRUE(link);
  EXPECT_EQ(link->rfind(kPage + "#race=", 0), 0u);
  const auto opened = ChallengeLink::Open(*link);
  ASSERT_TRUE(opened.challenge);
  EXPECT_EQ(opened.challenge->name, "Bo");
  EXPECT_EQ(opened.challenge->record, "some record");
}

}  // namespace
}  // namespace hop
