/*
 * Checks how words become options, from a command line or from a page's query string, and how the
 * help and the manual describe them. ParseOptions returns the options together with an error text
 * that is empty on success; ArgumentsFromQuery turns a query into the same kind of words, which
 * then go through ParseOptions. Error texts are largely compared in full, so rewording a message
 * means changing the tables here too.
 */
#include "app/Options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace furrow {
namespace {

TEST(OptionsTest, ValidCommandLines) {
    ParseResult r =
        ParseOptions({"--frames", "120", "--data-dir", "/tmp/x", "--log-file", "log.txt", "--dt",
                      "0.02", "--scene", "Farm", "--screenshot", "farm.png"});
    // Stops here on a refused line, since the values below would then say nothing about parsing.
    ASSERT_EQ(r.error, "");
    EXPECT_FALSE(r.options.headless);
    EXPECT_EQ(r.options.screenshot, "farm.png");
    EXPECT_EQ(r.options.frames, 120);
    EXPECT_EQ(r.options.dataDir, "/tmp/x");
    EXPECT_EQ(r.options.logFile, "log.txt");
    EXPECT_FLOAT_EQ(r.options.dt, 0.02f);
    EXPECT_EQ(r.options.scene, "Farm");
    // The frame count is optional, so leaving it out can be told apart from asking for 0 frames.
    EXPECT_FALSE(ParseOptions({}).options.frames.has_value());

    // 9 is the highest level taken; 10 is refused in the table of bad command lines.
    ParseResult play = ParseOptions({"--autoplay", "--level", "9", "--headless"});
    ASSERT_EQ(play.error, "");
    EXPECT_TRUE(play.options.autoplay);
    EXPECT_EQ(play.options.level, 9);

    EXPECT_FALSE(play.options.watch);
    // Either a level or the gameplay scene satisfies --watch, and it may stand before or after the
    // option it depends on.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--level", "4", "--watch"},
          std::vector<std::string>{"--watch", "--scene", "Gameplay_city"}}) {
        ParseResult watch = ParseOptions(args);
        ASSERT_EQ(watch.error, "") << args[0];
        EXPECT_TRUE(watch.options.watch) << args[0];
    }

    EXPECT_EQ(ParseOptions({}).options.ads, "none");
    EXPECT_EQ(ParseOptions({"--ads", "demo"}).options.ads, "demo");
}

// Every option that takes a value also takes it after "=", with the same checks.
TEST(OptionsTest, NameEqualsValueReadsAsTwoArguments) {
    // The directory's value holds a second "=", which has to survive as part of the path.
    ParseResult r = ParseOptions({"--frames=120", "--dt=0.02", "--data-dir=/tmp/x=y", "--level=3",
                                  "--ads=demo", "--width=800", "--height=600"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.frames, 120);
    EXPECT_FLOAT_EQ(r.options.dt, 0.02f);
    EXPECT_EQ(r.options.dataDir, "/tmp/x=y") << "only the first = splits";
    EXPECT_EQ(r.options.level, 3);
    EXPECT_EQ(r.options.ads, "demo");
    EXPECT_EQ(r.options.width, 800);
    EXPECT_EQ(r.options.height, 600);
    EXPECT_EQ(ParseOptions({"--frames=ten"}).error,
              "--frames needs a whole number of 0 or more, not 'ten'");
    EXPECT_EQ(ParseOptions({"--level=12"}).error,
              "--level needs a level number from 0 to 9, not '12'");
}

TEST(OptionsTest, WindowAndLogOptions) {
    EXPECT_FALSE(ParseOptions({}).options.fullscreen.has_value()) << "unset keeps the saved choice";
    EXPECT_EQ(ParseOptions({"--fullscreen"}).options.fullscreen, true);
    EXPECT_EQ(ParseOptions({"--windowed"}).options.fullscreen, false);
    // Each option is valid alone; the pair is refused instead of letting the last one win.
    EXPECT_EQ(ParseOptions({"--fullscreen", "--windowed"}).error,
              "--fullscreen and --windowed: choose one");
    EXPECT_EQ(ParseOptions({"--width", "90"}).error,
              "--width needs a size from 160 to 16384, not '90'");
    // A missing value gets a description of what belongs there, while a bad value gets the
    // accepted range and the text that was given.
    EXPECT_EQ(ParseOptions({"--height"}).error, "--height needs a height in screen points");
    EXPECT_TRUE(ParseOptions({"--verbose"}).options.verbose);
    EXPECT_TRUE(ParseOptions({"--version"}).options.version);
    EXPECT_STREQ(VersionText(), FURROW_EXPECTED_VERSION);
}

TEST(OptionsTest, BadCommandLinesNameTheProblem) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // Near misses matter most here: "12x" would pass a number reader that stops at the first
    // non-digit, and "nan" would pass a range check that only rejects values below or above a
    // bound, since comparisons with NaN are false.
    const Case cases[] = {
        {{"--fly"}, "unknown option '--fly'"},
        {{"--frames"}, "--frames needs a number of frames"},
        {{"--frames", "ten"}, "--frames needs a whole number of 0 or more, not 'ten'"},
        {{"--frames", "-3"}, "--frames needs a whole number of 0 or more, not '-3'"},
        {{"--frames", "12x"}, "--frames needs a whole number of 0 or more, not '12x'"},
        {{"--dt", "0"}, "--dt needs seconds between 0 and 1, not '0'"},
        {{"--dt", "nan"}, "--dt needs seconds between 0 and 1, not 'nan'"},
        {{"--data-dir", ""}, "--data-dir needs a non-empty value"},
        {{"--asset-dir", ""}, "--asset-dir needs a non-empty value"},
        {{"--asset-dir"}, "--asset-dir needs a path"},
        {{"--headless", "--log-file"}, "--log-file needs a path"},
        {{"--level", "10"}, "--level needs a level number from 0 to 9, not '10'"},
        {{"--level", "-1"}, "--level needs a level number from 0 to 9, not '-1'"},
        {{"--level"}, "--level needs a level number"},
        {{"--ads"}, "--ads needs none or demo"},
        {{"--ads", "real"}, "--ads needs none or demo, not 'real'"},
        {{"--level", "2", "--scene", "Farm"}, "--level opens the gameplay scene: drop --scene"},
        {{"--watch"}, "--watch needs the level to watch: add --level N (or --scene Gameplay_city)"},
        {{"--watch", "--scene", "Farm"},
         "--watch needs the level to watch: add --level N (or --scene Gameplay_city)"},
        {{"--headless", "--screenshot", "a.png"},
         "--screenshot needs the renderer: drop --headless (SDL_VIDEODRIVER=offscreen renders "
         "without a display)"},
        {{"--replay"}, "--replay needs a path"},
        {{"--record", ""}, "--record needs a non-empty value"},
        {{"--replay", "a.replay", "--level", "3"},
         "--replay plays the run the file recorded: drop --record, --autoplay, --level and "
         "--scene"},
        {{"--replay", "a.replay", "--record", "b.replay"},
         "--replay plays the run the file recorded: drop --record, --autoplay, --level and "
         "--scene"},
    };
    for (const Case& c : cases) {
        // The trace prints the first argument, so a row needs at least one.
        EXPECT_EQ(ParseOptions(c.args).error, c.error) << c.args[0];
    }
}

TEST(OptionsTest, AssetDirIsTaken) {
    EXPECT_EQ(ParseOptions({"--asset-dir", "/opt/furrow/assets"}).options.assetDir,
              "/opt/furrow/assets");
    // A relative path comes back as written, not resolved against the working directory.
    EXPECT_EQ(ParseOptions({"--asset-dir=assets"}).options.assetDir, "assets");
    EXPECT_FALSE(ParseOptions({}).options.assetDir.has_value());
}

// The help and the manual come from one table; each entry must be an option the parser
// takes, with a value exactly when the table says so, and both texts must list it.
TEST(OptionsTest, HelpAndManualListEveryOptionTheParserTakes) {
    const std::string help = UsageText();
    // The date is handed in, so the title line checked at the end does not depend on the day the
    // test runs.
    const std::string manual = ManPage("2026-12-25");
    auto roff = [](std::string text) {
        // Escapes hyphens the way the manual's source does: "--dt" becomes "\-\-dt". The search
        // resumes two characters on, past the inserted backslash and its hyphen; resuming any
        // earlier would find that same hyphen again and never end.
        for (size_t at = text.find('-'); at != std::string::npos; at = text.find('-', at + 2)) {
            text.replace(at, 1, "\\-");
        }
        return text;
    };
    for (const OptionHelp& o : OptionHelpTable()) {
        SCOPED_TRACE(o.name);
        if (o.value) {
            // Without its value the option is refused as missing one, not as unknown.
            const std::string missing = ParseOptions({o.name}).error;
            EXPECT_NE(missing.find(std::string(o.name) + " needs"), std::string::npos) << missing;
            // The spaces on both sides make the name and its value match as whole words, so a
            // longer option with the same beginning does not count.
            EXPECT_NE(help.find(std::string("  ") + o.name + " " + o.value + " "),
                      std::string::npos);
            EXPECT_NE(manual.find(".BI \"" + roff(o.name) + " \" " + roff(o.value) + "\n"),
                      std::string::npos);
        } else {
            // --watch watches a level, so it is taken beside one.
            std::vector<std::string> args = {o.name};
            // Going through string_view compares the characters, not the addresses of two
            // literals.
            if (std::string_view(o.name) == "--watch") {
                args = {"--level", "0", o.name};
            }
            EXPECT_EQ(ParseOptions(args).error, "");
            EXPECT_NE(manual.find(".B " + roff(o.name) + "\n"), std::string::npos);
        }
        // Covers options without a value too, whose help line was not looked at above.
        EXPECT_NE(help.find(std::string("  ") + o.name), std::string::npos);
    }
    // And every option the parser takes is in the table.
    for (const std::string& name : ParserOptionNames()) {
        const auto& table = OptionHelpTable();
        EXPECT_TRUE(std::any_of(table.begin(), table.end(),
                                [&](const OptionHelp& o) { return name == o.name; }))
            << name << " is not in the help";
    }
    // Every parser name has a table entry by now, so if the parser's names are distinct, this
    // bound leaves no room for a repeated or extra entry in the table.
    EXPECT_GE(ParserOptionNames().size(), OptionHelpTable().size());
    // Searching backwards from position 0 can match only at the very start, so this tests a prefix
    // without scanning the whole manual. The version macro has to be a string literal, as it is
    // joined to its neighbours at compile time.
    EXPECT_EQ(manual.rfind(".TH FURROW 6 \"2026-12-25\" \"furrow " FURROW_EXPECTED_VERSION "\"", 0),
              0u);
}

// The help once said --scene started "Farm"; a plain start opens the splash.
TEST(OptionsTest, HelpSaysWhereAPlainStartOpens) {
    const std::string help = UsageText();
    EXPECT_EQ(help.find("default: Farm"), std::string::npos);
    // The run of spaces is part of the match, so changing the width of the help's columns breaks
    // this test as well.
    EXPECT_NE(help.find("--scene NAME       start in the scene NAME (default: the splash, which"),
              std::string::npos)
        << help;
}

// A page's address goes through the same parser as the command line; only the page options
// get through, so an address cannot point the game at other files or logs.
TEST(OptionsTest, PageAddressGivesTheSameArguments) {
    // A refused query must give an error and no arguments at all: "level=1&log-file=x" loses its
    // valid level too.
    struct Case {
        const char* query;
        std::vector<std::string> args;
        bool refused;
    };
    // Names are decoded before they are checked: "le%76el" becomes "level" and is taken. Splitting
    // at "=" comes before decoding, so "a%3Db" keeps its "=" inside the value. An empty piece
    // between two "&" is skipped, and an escape that is cut short or not hexadecimal refuses the
    // query.
    const Case cases[] = {
        {"", {}, false},
        {"level=5", {"--level=5"}, false},
        {"autoplay&level=0", {"--autoplay", "--level=0"}, false},
        {"ads=demo&&scene=Legacy", {"--ads=demo", "--scene=Legacy"}, false},
        {"scene=MainMenu%201", {"--scene=MainMenu 1"}, false},
        {"scene=MainMenu+1", {"--scene=MainMenu 1"}, false},
        {"scene=a%3Db", {"--scene=a=b"}, false},
        {"data-dir=/tmp", {}, true},
        {"level=1&log-file=x", {}, true},
        {"asset-dir=/", {}, true},
        {"screenshot=x.png", {}, true},
        {"le%76el=2", {"--level=2"}, false},
        {"scene=%4", {}, true},
        {"scene=%zz", {}, true},
    };
    for (const Case& c : cases) {
        const QueryArguments r = ArgumentsFromQuery(c.query);
        // Both directions are checked: a refusal without a message fails, and so does a message on
        // an accepted query.
        EXPECT_EQ(r.error.empty(), !c.refused) << c.query << ": " << r.error;
        EXPECT_EQ(r.args, c.args) << c.query;
    }
    // What the page gives reads as the command line does.
    const ParseResult play = ParseOptions(ArgumentsFromQuery("autoplay&level=0&ads=demo").args);
    ASSERT_EQ(play.error, "");
    EXPECT_TRUE(play.options.autoplay);
    EXPECT_EQ(play.options.level, 0);
    EXPECT_EQ(play.options.ads, "demo");
    // The query step lets an option's name through without judging its value; "eleven" is turned
    // down by ParseOptions, as it would be on the command line.
    EXPECT_NE(ParseOptions(ArgumentsFromQuery("level=eleven").args).error, "");
}

}  // namespace
}  // namespace furrow
