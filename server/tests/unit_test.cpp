/*
 * Checks the server's value parsers, round clock, draws and command line parser by calling them
 * directly, without starting a server. The parser tests run tables of literal inputs, where an
 * empty result means the input was refused. The clock test supplies its own time and the draw test
 * its own seeds, so neither depends on when it runs. The tests share no state and can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <set>

#include "draws.hpp"
#include "form.hpp"
#include "game_clock.hpp"
#include "money.hpp"
#include "options.hpp"

namespace velmora {
namespace {

TEST(Money, ParsesOnlyPlainDecimalsWithTwoPlacesAtMost) {
    // A single decimal digit counts tens of cents, so "12.5" is 1250. The long run of nines is
    // well formed and is still refused, which pins an upper bound on the amount.
    const std::vector<std::pair<std::string, std::optional<Cents>>> cases{
        {"12", 1200}, {"12.5", 1250}, {"0.01", 1}, {"-3.25", -325},       {"150.00", 15000},
        {"", {}},     {"12.", {}},    {".5", {}},  {"1.234", {}},         {"1e3", {}},
        {"12a", {}},  {" 12", {}},    {"--1", {}}, {"9999999999999", {}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(parseCents(text), expected) << text;
}

TEST(Money, JsonStakesAreExactHundredths) {
    using nlohmann::json;
    EXPECT_EQ(centsFromJson(json(10)), 1000);
    EXPECT_EQ(centsFromJson(json(12.5)), 1250);
    // 0.1 has no exact binary form yet must come out as 10, while 0.125 is exact in binary but is
    // 12.5 hundredths and is refused.
    EXPECT_EQ(centsFromJson(json(0.1)), 10);
    EXPECT_EQ(centsFromJson(json(0.125)), std::nullopt);
    EXPECT_EQ(centsFromJson(json("10")), std::nullopt);
    EXPECT_EQ(centsFromJson(json(1e300)), std::nullopt);
    EXPECT_EQ(centsFromJson(json(nullptr)), std::nullopt);
    // A whole amount is written as an integer; a double would print as 150.0.
    EXPECT_EQ(moneyJson(15000).dump(), "150");
    EXPECT_EQ(moneyJson(1250).dump(), "12.5");
    EXPECT_EQ(moneyJson(-5).dump(), "-0.05");
}

TEST(Form, DecodesPercentAndPlusAndRefusesAmbiguity) {
    auto ok = parseForm("a=1&b=x%20y+z&c=&bet_values=%5B0%2C10%5D");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->at("a"), "1");
    EXPECT_EQ(ok->at("b"), "x y z");
    EXPECT_EQ(ok->at("c"), "");
    EXPECT_EQ(ok->at("bet_values"), "[0,10]");
    // Three broken escapes, a repeated key and an empty key. A repeat is refused rather than
    // letting the first or last value win.
    for (const char* bad : {"a=%", "a=%4", "a=%zz", "a=1&a=2", "=x"}) {
        EXPECT_FALSE(parseForm(bad)) << bad;
    }
    EXPECT_EQ(parseForm(percentEncode("ä &=%"))->size(), 1u);
}

TEST(Dates, ParsesRealCalendarDaysOnly) {
    EXPECT_TRUE(parseDate("2024-02-29"));
    EXPECT_TRUE(parseDate("2013/01/01"));
    for (const char* bad : {"2023-02-29", "2024-13-01", "2024-00-10", "2024-1-01", "--",
                            "01-01-2024", "2024-01-01x", "2024/01-01"}) {
        EXPECT_FALSE(parseDate(bad)) << bad;
    }
    const CivilDate d{2024, 2, 28};
    // 2024 is a leap year, so two days on from 28 February passes the 29th and gives 1 March.
    EXPECT_EQ(dateText(addDays(d, 2)), "2024-03-01");
    EXPECT_EQ(weekdayMondayFirst({2024, 1, 1}), 0);  // a Monday
    EXPECT_EQ(dateTimeText(localMidnight(d)), "2024-02-28 00:00:00");
}

TEST(GameClock, RoundsAreBackToBackAndTheOffsetMovesThem) {
    std::int64_t now = 1'000'000;
    GameClock clock([&] { return now; });
    const GameSpec& wheel = allGames()[0];
    // now % 120 is 40, so 112 can come only from the offset. The round lasts 120 s, which leaves 8
    // to its end; that second already belongs to the next round, with 0 elapsed.
    clock.setElapsedNow(wheel, 112);
    EXPECT_EQ(clock.elapsedAt(wheel, now), 112);
    const auto round = clock.roundAt(wheel, now);
    EXPECT_EQ(clock.roundEnd(wheel, round), now + 8);
    EXPECT_EQ(clock.roundAt(wheel, now + 8), round + 1);
    EXPECT_EQ(clock.elapsedAt(wheel, now + 8), 0);
    EXPECT_EQ(clock.roundEnd(wheel, round + 1) - clock.roundEnd(wheel, round), 120);
    // Other games keep their own clocks.
    const GameSpec& reel = allGames()[2];
    EXPECT_EQ(clock.elapsedAt(reel, now), now % 300);
}

TEST(Draws, SameSeedSameResultsAndPlausibleRaces) {
    std::set<int> winners;
    for (const auto& g : allGames()) {
        for (std::int64_t round = 0; round < 300; ++round) {
            // Two calls with equal arguments must agree, so a draw may depend on nothing but seed,
            // game and round.
            const DrawOutcome a = drawRound(42, g, round);
            const DrawOutcome b = drawRound(42, g, round);
            EXPECT_EQ(a.winner, b.winner);
            EXPECT_EQ(a.bonus, b.bonus);
            ASSERT_GE(a.winner, 0);
            ASSERT_LT(a.winner, g.positions);
            EXPECT_TRUE(a.bonus == 1 || a.bonus == 2 || a.bonus == 3 || a.bonus == 5);
            if (g.kind == GameKind::HorseRace)
                winners.insert(a.winner);
            if (g.kind != GameKind::HorseRace) {
                EXPECT_TRUE(a.horseTargets.empty());
                continue;
            }
            ASSERT_EQ(a.horseTargets.size(), 12u);
            // Each horse has five falling targets, the first below 1000. The winner ends on
            // exactly 100 and the rest stay above it, so the last target alone singles out the
            // winner.
            for (int h = 0; h < 12; ++h) {
                const auto& t = a.horseTargets[static_cast<std::size_t>(h)];
                EXPECT_LT(t[0], 1000);
                for (int k = 1; k < 5; ++k)
                    EXPECT_LT(t[k], t[k - 1]) << "horse " << h;
                if (h == a.winner) {
                    EXPECT_EQ(t[4], 100);
                } else {
                    EXPECT_GT(t[4], 100);
                }
            }
        }
    }
    EXPECT_EQ(winners.size(), 12u);  // every horse wins sometimes
    int differ = 0;
    for (std::int64_t round = 0; round < 50; ++round) {
        differ +=
            drawRound(1, allGames()[0], round).winner != drawRound(2, allGames()[0], round).winner;
    }
    EXPECT_GT(differ, 25);
}

TEST(Options, ParsesTheCommandLineAndRejectsNonsense) {
    auto p = parseOptions({"--listen", "127.0.0.1:9000", "--user", "ann:pw:with:colons:12.5",
                           "--round-elapsed", "16:170", "--fault-status", "503:3", "--seed", "9",
                           "--fault-drop-after", "4", "--data-dir", "/tmp/x"});
    ASSERT_TRUE(p.options) << p.error;
    EXPECT_EQ(p.options->port, 9000);
    ASSERT_EQ(p.options->users.size(), 1u);
    // The name ends at the first colon and the credit starts after the last, so the password may
    // hold colons itself.
    EXPECT_EQ(p.options->users[0].password, "pw:with:colons");
    EXPECT_EQ(p.options->users[0].credit, 1250);
    EXPECT_EQ(p.options->startElapsed.at("16"), 170);
    EXPECT_EQ(p.options->faults.errorStatus, 503);
    EXPECT_EQ(p.options->faults.errorEvery, 3);
    EXPECT_EQ(p.options->faults.dropAfterEvery, 4);
    EXPECT_EQ(p.options->dbPath, "/tmp/x/velmora-server.db");
    // 5:120 is refused although 16:170 passes above, so no single upper limit decides. A
    // certificate without its key, a zero interval and an option without its value are refused
    // too.
    for (const std::vector<std::string>& bad :
         std::vector<std::vector<std::string>>{{"--listen", "nowhere"},
                                               {"--user", "ann:pw"},
                                               {"--user", "ann::10"},
                                               {"--user", "ann:pw:-1"},
                                               {"--round-elapsed", "5:120"},
                                               {"--block-game", "7"},
                                               {"--cert", "a.pem"},
                                               {"--fault-drop-after", "0"},
                                               {"--frobnicate", "1"},
                                               {"--seed"}}) {
        EXPECT_FALSE(parseOptions(bad).options) << bad[0];
    }
}

}  // namespace
}  // namespace velmora
