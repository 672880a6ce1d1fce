// The records store: the two orderings with their tie-breaks, what a win changes, the text
// written and read back, and a damaged file set aside rather than emptied.
#include "maps/level_key.h"
#include "maps/paths.h"
#include "maps/records.h"
#include "maps_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

using mapstest::TempDirTest;
using mapstest::readFile;
using mapstest::writeFile;

namespace {

// Both keys have the form that loading accepts, "k" followed by 32 hexadecimal digits. A short one
// such as "k12" is refused as a bad key further down.
const std::string kKeyA = "k0123456789abcdef0123456789abcdef";
const std::string kKeyB = "kfedcba9876543210fedcba9876543210";

// Builds a result whose solution agrees with its figures, since a capital letter counts as a push:
// result(5, 2) gives "RRlll". Pushes must not exceed moves, or the cast of the negative difference
// asks for an enormous string. With pushes at -1 the solution stays empty, as for a win whose path
// is not known.
RecordResult result(int32_t moves, int32_t pushes, std::string solution = "") {
    if (solution.empty() && pushes >= 0) {
        // A solution of the right shape: the pushes first, then walks.
        solution = std::string(static_cast<std::size_t>(pushes), 'R') +
                   std::string(static_cast<std::size_t>(moves - pushes), 'l');
    }
    return RecordResult{moves, pushes, solution};
}

// The defaults matter where a test leaves them out: such a win still carries the title "Poziom"
// and the date 2026-12-17, and these take part in what the store keeps.
WinResult win(const std::string& key, RecordResult r, int64_t timeMs = 1000,
              const std::string& title = "Poziom", const std::string& date = "2026-12-17") {
    return WinResult{key, title, std::move(r), timeMs, date};
}

// Checks both orderings on the same pair, as one win can be better by one and worse by the other.
// For 10/5 against 11/2, 10 < 11 wins by moves while 5 > 2 loses by pushes.
TEST(RecordsOrderTest, MovesThenPushesAndPushesThenMoves) {
    struct Case {
        RecordResult a, b;
        bool aBetterByMoves, aBetterByPushes;
    };
    // The rows with -1 pin down unknown pushes: 10/-1 and 10/2 tie by moves whichever stands
    // first, so neither replaces the other there, yet by pushes the known 2 beats the unknown.
    const Case cases[] = {
        {result(10, 5), result(11, 2), true, false},     // fewer moves, more pushes
        {result(10, 4), result(10, 5), true, true},      // equal moves: fewer pushes breaks the tie
        {result(12, 3), result(10, 3), false, false},    // equal pushes: fewer moves breaks the tie
        {result(9, 3), result(10, 3), true, true},
        {result(10, 5), result(10, 5), false, false},    // equal is never better
        {result(10, 5), RecordResult{}, true, true},     // anything beats no result
        {RecordResult{}, result(10, 5), false, false},
        {result(10, -1), result(11, 2), true, false},    // pushes not known: no best by pushes
        {result(10, -1), result(10, 2), false, false},   // and no tie won by moves alone
        {result(10, 2), result(10, -1), false, true},    // unknown pushes break no tie by moves
    };
    for (const Case& c : cases) {
        // Names the pair in a failure, because all rows share the same two expectations.
        SCOPED_TRACE(std::to_string(c.a.moves) + "/" + std::to_string(c.a.pushes) + " against " +
                     std::to_string(c.b.moves) + "/" + std::to_string(c.b.pushes));
        EXPECT_EQ(betterByMoves(c.a, c.b), c.aBetterByMoves);
        EXPECT_EQ(betterByPushes(c.a, c.b), c.aBetterByPushes);
    }
}

// Four wins on one level go through one store, so each expectation depends on the bests left by
// the wins before it. The order of the calls must stay as it is.
TEST(RecordsStoreTest, WinsKeepBothBestsTheLeastTimeAndTheFirstDate) {
    RecordsStore store;
    // A key the store has never seen reads as unsolved with -1 moves; 0 could not serve as the
    // mark, since a result of 0 moves is storable.
    EXPECT_FALSE(isSolved(store, kKeyA));
    EXPECT_EQ(bestMovesOf(store, kKeyA), -1);

    WinOutcome first = addWin(store, win(kKeyA, result(20, 6), 9000, "Stara nazwa", "2026-01-02"));
    EXPECT_TRUE(first.firstWin);
    EXPECT_TRUE(first.newMovesRecord);
    EXPECT_TRUE(first.newPushesRecord);
    EXPECT_EQ(first.previousByMoves.moves, -1);

    // Fewer moves, more pushes: a record by moves only, compared with the bests before it.
    WinOutcome second = addWin(store, win(kKeyA, result(16, 8), 12000, "Nowa nazwa", "2026-03-04"));
    EXPECT_FALSE(second.firstWin);
    EXPECT_TRUE(second.newMovesRecord);
    EXPECT_FALSE(second.newPushesRecord);
    // The outcome carries the bests from before this win, 20 moves and 6 pushes, although the
    // store already holds 16 as its best by moves.
    EXPECT_EQ(second.previousByMoves.moves, 20);
    EXPECT_EQ(second.previousByPushes.pushes, 6);

    // Equal moves, fewer pushes: the tie-break makes it the best by moves.
    WinOutcome third = addWin(store, win(kKeyA, result(16, 7), 15000));
    EXPECT_TRUE(third.newMovesRecord);
    EXPECT_FALSE(third.newPushesRecord);

    // Equal pushes, fewer moves than the best by pushes: the best by pushes' tie-break.
    WinOutcome fourth = addWin(store, win(kKeyA, result(18, 6), 8000, "Nowa nazwa"));
    // By moves 18 loses to 16; by pushes 6 ties with the first win's 6, and 18 < 20 settles it.
    EXPECT_FALSE(fourth.newMovesRecord);
    EXPECT_TRUE(fourth.newPushesRecord);

    const LevelRecord* level = findRecord(store, kKeyA);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->wins, 4);
    // The title follows the latest win: the third one passed the default "Poziom", and the fourth
    // replaced it again. The date does the opposite and stays with the first win.
    EXPECT_EQ(level->title, "Nowa nazwa");
    EXPECT_EQ(level->firstSolved, "2026-01-02");
    // The least of 9000, 12000, 15000 and 8000. Time is kept apart from the two bests, so it may
    // come from a different win than either of them.
    EXPECT_EQ(level->bestTimeMs, 8000);
    EXPECT_EQ(level->bestByMoves.moves, 16);
    EXPECT_EQ(level->bestByMoves.pushes, 7);
    // The solution must change together with the figures: seven pushes from the third win, not the
    // eight of the second, which had the same number of moves.
    EXPECT_EQ(level->bestByMoves.solution, result(16, 7).solution);
    EXPECT_EQ(level->bestByPushes.moves, 18);
    EXPECT_EQ(level->bestByPushes.pushes, 6);
    EXPECT_EQ(bestMovesOf(store, kKeyA), 16);
    EXPECT_EQ(bestPushesOf(store, kKeyA), 6);
    EXPECT_FALSE(isSolved(store, kKeyB));
}

TEST(RecordsStoreTest, AWinWithoutItsPathCountsAndAnEqualWinBringsTheSolution) {
    RecordsStore store;
    // The result is built directly, with -1 pushes and no solution, as when a resumed game has
    // lost its path. It can set a best by moves but none by pushes.
    WinOutcome lost = addWin(store, win(kKeyA, RecordResult{30, -1, ""}));
    EXPECT_TRUE(lost.newMovesRecord);
    EXPECT_FALSE(lost.newPushesRecord);
    EXPECT_EQ(bestMovesOf(store, kKeyA), 30);
    EXPECT_EQ(bestPushesOf(store, kKeyA), -1);

    // The same moves again, now with the path: not a record, but the solution is kept.
    WinOutcome again = addWin(store, win(kKeyA, result(30, 9)));
    // 30 ties with 30, and pushes unknown on the stored side break no tie, so no record is
    // announced. By pushes there was nothing stored yet, so 9 becomes the first best.
    EXPECT_FALSE(again.newMovesRecord);
    EXPECT_TRUE(again.newPushesRecord);
    EXPECT_EQ(findRecord(store, kKeyA)->bestByMoves.solution, result(30, 9).solution);
    EXPECT_EQ(bestPushesOf(store, kKeyA), 9);
}

class RecordsFileTest : public TempDirTest {};

// Writes a store, reads it back and writes it again, so that a field lost or altered on either way
// shows up as a difference.
TEST_F(RecordsFileTest, TextReadsBackAsWritten) {
    RecordsStore store;
    addWin(store, win(kKeyA, result(5, 2, "rRuLd"), 83533, "Oczko wodne", "2026-12-17"));
    // This win has more moves but fewer pushes than the one before, so the level needs both a
    // moves line and a pushes line. The earlier 83533 ms stays the best time.
    addWin(store, win(kKeyA, result(7, 1, "llllRuu"), 90000));
    // A title must fit on one line of the file, so the tab and the carriage return come out as
    // spaces. The time of -1 means none is known, and no time line is written for it.
    addWin(store, win(kKeyB, RecordResult{12, -1, ""}, -1, "Tytuł\tz\rtabulatorem"));
    // The lower edge: no moves, no pushes and a time of 0 must come back as zeros and not be taken
    // for the unknown -1.
    addWin(store, win("k" + std::string(32, '0'), result(0, 0, ""), 0));

    ASSERT_TRUE(writeRecords(store, "records.txt"));
    const std::string text = readFile("records.txt");
    // 83533 ms is written as seconds with three decimals, 83.533; the reader refuses a shorter
    // fraction such as 1.5.
    EXPECT_NE(text.find("level=" + kKeyA + "\ntitle=Poziom\nsolved=2026-12-17\nwins=2\ntime=83.533\n"
                        "moves=5 2 rRuLd\npushes=7 1 llllRuu\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("title=Tytuł z tabulatorem\nsolved=2026-12-17\nwins=1\nmoves=12\n"), std::string::npos) << text;

    RecordsStore read;
    EXPECT_EQ(loadRecords(read, "records.txt"), "");
    // Four wins make three records, as the first two share a key.
    ASSERT_EQ(read.levels.size(), 3u);
    for (std::size_t i = 0; i < read.levels.size(); ++i) {
        const LevelRecord& a = store.levels[i];
        const LevelRecord& b = read.levels[i];
        EXPECT_EQ(a.key, b.key);
        EXPECT_EQ(a.wins, b.wins);
        EXPECT_EQ(a.firstSolved, b.firstSolved);
        EXPECT_EQ(a.bestTimeMs, b.bestTimeMs);
        EXPECT_EQ(a.bestByMoves.moves, b.bestByMoves.moves);
        EXPECT_EQ(a.bestByMoves.pushes, b.bestByMoves.pushes);
        EXPECT_EQ(a.bestByMoves.solution, b.bestByMoves.solution);
        EXPECT_EQ(a.bestByPushes.moves, b.bestByPushes.moves);
        EXPECT_EQ(a.bestByPushes.pushes, b.bestByPushes.pushes);
        EXPECT_EQ(a.bestByPushes.solution, b.bestByPushes.solution);
        // The lookup must lead to the loaded element itself, which shows that loading fills the
        // key index along with the list.
        EXPECT_EQ(findRecord(read, a.key), &read.levels[i]);
    }
    EXPECT_EQ(read.levels[1].title, "Tytuł z tabulatorem");
    EXPECT_EQ(recordsText(read), text);

    // A missing store is an empty one, and nothing is said about it.
    RecordsStore none;
    EXPECT_EQ(loadRecords(none, "nothing.txt"), "");
    EXPECT_TRUE(none.levels.empty());
    EXPECT_FALSE(std::filesystem::exists("nothing.txt"));
}

TEST_F(RecordsFileTest, CommentsCrLfAndFieldsOfALaterGameAreRead) {
    // The unknown field stands between known ones, so skipping it must not end the level. A
    // carriage return left on the last value would make the solution "rRl\r", which is no plain
    // solution.
    writeFile("records.txt", "# komentarz\r\n\r\nlevel=" + kKeyA + "\r\nwins=1\r\nfuture=42\r\nmoves=3 1 rRl\r\n");
    RecordsStore read;
    EXPECT_EQ(loadRecords(read, "records.txt"), "");
    EXPECT_EQ(bestMovesOf(read, kKeyA), 3);
    EXPECT_EQ(findRecord(read, kKeyA)->bestByMoves.solution, "rRl");
}

TEST_F(RecordsFileTest, ADamagedStoreIsSetAsideWithAMessageAndAFreshOneBegins) {
    const std::string good = "level=" + kKeyA + "\nwins=1\nmoves=3 1 rRl\n";
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    // Each reason is only a part of the message, looked for with find. The binary case gives its
    // length, 9 bytes, because a string built from the bare literal would end at the zero byte.
    const Case cases[] = {
        {"a line without =", good + "garbage\n", "wiersz 4: wiersz bez znaku ="},
        {"a field before any level", "wins=1\n" + good, "wiersz 1: pole przed pierwszym poziomem"},
        {"a bad key", "level=k12\nwins=1\nmoves=1\n", "wiersz 1: zły klucz poziomu"},
        {"a level twice", good + good, "wiersz 4: poziom zapisany drugi raz"},
        {"moves not a number", "level=" + kKeyA + "\nwins=1\nmoves=3x\n", "zła liczba ruchów"},
        {"more pushes than moves", "level=" + kKeyA + "\nwins=1\nmoves=3 4 rRl\n", "zła liczba pchnięć"},
        {"a solution of other length", "level=" + kKeyA + "\nwins=1\nmoves=4 1 rRl\n", "rozwiązanie"},
        {"a solution with other pushes", "level=" + kKeyA + "\nwins=1\nmoves=3 2 rRl\n", "rozwiązanie"},
        {"a letter that is no step", "level=" + kKeyA + "\nwins=1\nmoves=3 1 rRx\n", "rozwiązanie"},
        {"a negative count of wins", "level=" + kKeyA + "\nwins=-1\nmoves=1\n", "zła liczba wygranych"},
        {"a bad time", "level=" + kKeyA + "\nwins=1\ntime=1.5\nmoves=1\n", "zły czas"},
        {"a bad date", "level=" + kKeyA + "\nsolved=17.12.2026\nwins=1\nmoves=1\n", "zła data"},
        {"a level without a result", "level=" + kKeyA + "\nwins=1\n", "poziom bez wyniku"},
        {"a level with no win", "level=" + kKeyA + "\nwins=0\nmoves=1\n", "poziom bez wygranej"},
        {"best by pushes without pushes", "level=" + kKeyA + "\nwins=1\nmoves=1\npushes=1\n", "bez liczby pchnięć"},
        {"binary junk", std::string("level=\0\xff\n", 9), "zły klucz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case with no files left from the last one, so that the single entry counted
        // below is this case's own.
        std::filesystem::remove_all("store");
        writeFile("store/records.txt", c.text);
        RecordsStore read;
        addWin(read, win(kKeyB, result(1, 1, "R")));   // what was in memory goes
        const std::string message = loadRecords(read, "store/records.txt");
        EXPECT_NE(message.find("Plik rekordów był uszkodzony"), std::string::npos) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        EXPECT_TRUE(read.levels.empty());
        // The index has to be emptied with the list, or the old key would still lead to a record
        // that is gone.
        EXPECT_TRUE(read.byKey.empty());
        // The old file is kept whole under the name the message gives; the store's own name is
        // free for the fresh store.
        EXPECT_FALSE(std::filesystem::exists("store/records.txt"));
        const std::vector<std::string> entries = mapstest::allEntries("store");
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].rfind("records.txt.damaged-", 0), 0u) << entries[0];
        EXPECT_NE(message.find(entries[0]), std::string::npos) << message;
        // Compared with the exact text written, zero byte included: setting aside must not rewrite
        // or repair anything.
        EXPECT_EQ(readFile("store/" + entries[0]), c.text);
    }

    // A second damaged store on the same second keeps the first one set aside.
    EXPECT_EQ(damagedStorePath("records.txt", "x"), "records.txt.damaged-x");
    // An empty file is enough, since the name only has to be taken for the next one to get "-2".
    writeFile("records.txt.damaged-x", "");
    EXPECT_EQ(damagedStorePath("records.txt", "x"), "records.txt.damaged-x-2");
}

// Stored solutions are bare step letters; counts, brackets and spaces, which a pasted solution may
// use, are refused here. Capitals are the pushes, hence 4 of the 8 letters.
TEST(RecordsSolutionTest, PlainSolutionsAndTheirPushes) {
    EXPECT_TRUE(isPlainSolution(""));
    EXPECT_TRUE(isPlainSolution("lurdLURD"));
    EXPECT_FALSE(isPlainSolution("3r"));
    EXPECT_FALSE(isPlainSolution("(lr)"));
    EXPECT_FALSE(isPlainSolution("l u"));
    EXPECT_EQ(pushesOf("lurdLURD"), 4);
    EXPECT_EQ(pushesOf("lurd"), 0);
    const std::string today = todayDate();
    // Only the shape can be checked, ten characters with a dash after the year, as the value
    // changes from day to day.
    EXPECT_EQ(today.size(), 10u);
    EXPECT_EQ(today[4], '-');
}

}  // namespace
