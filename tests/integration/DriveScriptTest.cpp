// The drive-script reader of headless runs.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "shell/HeadlessDriveScript.h"

using Script = HeadlessDriveScript;

// Parses one script holding all the action kinds, checks the sorted list field by field, then
// plays it back through takeDue with rising times.
TEST(DriveScript, ReadsEveryActionKindInTimeOrderSkippingBlanksAndComments) {
    // The times stand in the file as 9, 0, 4, 4, 30, 2, 12.5, 40 and must come out as 0, 2, 4, 4,
    // 9, 12.5, 30, 40. One line ends in \r\n, so a carriage return before the newline must be
    // tolerated, and a line of spaces counts as blank.
    std::istringstream in(
        "# warm-up\n"
        "{\"t\":9,\"release\":\"accelerate\"}\n"
        "\n"
        "   \n"
        "{\"t\":0,\"hold\":\"accelerate\"}\r\n"
        "{\"t\":4,\"axis\":\"Horizontal\",\"value\":-0.5}\n"
        "{\"t\":4,\"hold\":\"brake\"}\n"
        "{\"t\":30,\"tilt\":0.2}\n"
        "{\"t\":2,\"key\":\"Space\",\"down\":true}\n"
        "{\"t\":12.5,\"tap\":\"Btn_Pause\"}\n"
        "{\"t\":40,\"drag\":[600,300],\"to\":[900.5,320],\"duration\":0.5}\n");
    Script s;
    std::string error;
    ASSERT_TRUE(Script::parse(in, "drive.jsonl", s, error)) << error;
    const auto& a = s.actions();
    // The size is asserted before the elements are read, because the indexes below would run past
    // the end of a shorter list.
    ASSERT_EQ(a.size(), 8u);

    EXPECT_EQ(a[0].kind, Script::Kind::Hold);
    EXPECT_EQ(a[0].pedal, Script::Pedal::Accelerate);
    EXPECT_EQ(a[0].line, 5u);
    EXPECT_EQ(a[1].kind, Script::Kind::Key);
    EXPECT_EQ(a[1].key, eng::Key::Space);
    EXPECT_TRUE(a[1].down);
    // Equal times keep the order of the lines.
    EXPECT_EQ(a[2].kind, Script::Kind::Axis);
    // The axis at 4 stands before the brake at 4 in the file, so the sort by time has to be
    // stable.
    EXPECT_EQ(a[2].name, "Horizontal");
    EXPECT_FLOAT_EQ(a[2].value, -0.5f);
    EXPECT_EQ(a[3].kind, Script::Kind::Hold);
    EXPECT_EQ(a[3].pedal, Script::Pedal::Brake);
    EXPECT_EQ(a[4].kind, Script::Kind::Release);
    EXPECT_DOUBLE_EQ(a[4].t, 9.0);
    EXPECT_EQ(a[5].kind, Script::Kind::Tap);
    EXPECT_EQ(a[5].name, "Btn_Pause");
    EXPECT_EQ(a[6].kind, Script::Kind::Tilt);
    EXPECT_FLOAT_EQ(a[6].value, 0.2f);
    EXPECT_EQ(a[7].kind, Script::Kind::Drag);
    EXPECT_FLOAT_EQ(a[7].from[0], 600);
    EXPECT_FLOAT_EQ(a[7].to[0], 900.5f);
    EXPECT_FLOAT_EQ(a[7].to[1], 320);
    EXPECT_DOUBLE_EQ(a[7].duration, 0.5);

    // Handed out once each, as their time comes.
    EXPECT_EQ(s.takeDue(0).size(), 1u);
    // At 3.99 only the key at 2 is due. The limit is inclusive, so the call at exactly 4 returns
    // both actions of that time, and repeating it returns none.
    EXPECT_EQ(s.takeDue(3.99).size(), 1u);
    EXPECT_EQ(s.takeDue(4).size(), 2u);
    EXPECT_TRUE(s.takeDue(4).empty());
    // A large jump in time skips nothing: the actions at 9, 12.5, 30 and 40 come together.
    EXPECT_EQ(s.takeDue(1000).size(), 4u);
    EXPECT_TRUE(s.finished());
}

TEST(DriveScript, BadLinesNameTheLineAndWhatIsWrong) {
    // A faulty script line and a part of the message it must cause.
    struct Case {
        std::string line;
        std::string says;
    };
    // Types are checked strictly: "t" as a string and "down" as 1 are both refused. Fields must
    // also fit the action, so "value", which an axis needs, is an unknown field beside a tilt, and
    // the misspelt "vaule" is reported rather than ignored.
    const std::vector<Case> cases{
        {"{\"t\":0,\"hold\":", "not valid JSON"},
        {"[0,\"hold\"]", "expected a JSON object"},
        {"{\"hold\":\"accelerate\"}", "missing \"t\""},
        {"{\"t\":\"0\",\"hold\":\"accelerate\"}", "\"t\" must be a number"},
        {"{\"t\":-1,\"hold\":\"accelerate\"}", "\"t\" must be a number"},
        {"{\"t\":0}", "no action"},
        {"{\"t\":0,\"hold\":\"accelerate\",\"tap\":\"Btn_Pause\"}", "one action per line"},
        {"{\"t\":0,\"hold\":\"nitro\"}", "\"hold\" must be \"accelerate\" or \"brake\""},
        {"{\"t\":0,\"release\":1}", "\"release\" must be \"accelerate\" or \"brake\""},
        {"{\"t\":0,\"axis\":\"Horizontal\"}", "needs \"value\""},
        {"{\"t\":0,\"axis\":\"Horizontal\",\"value\":1.5}", "needs \"value\""},
        {"{\"t\":0,\"axis\":\"\",\"value\":0}", "\"axis\" must name an axis"},
        {"{\"t\":0,\"tilt\":\"left\"}", "\"tilt\" must be a number"},
        {"{\"t\":0,\"key\":\"NoSuchKey\",\"down\":true}", "\"key\" must name a key"},
        {"{\"t\":0,\"key\":\"Space\"}", "needs \"down\""},
        {"{\"t\":0,\"key\":\"Space\",\"down\":1}", "needs \"down\""},
        {"{\"t\":0,\"tap\":\"\"}", "\"tap\" must name an interface or 3D object"},
        {"{\"t\":0,\"drag\":[1,2],\"duration\":1}", "\"drag\" and \"to\" must be screen points"},
        {"{\"t\":0,\"drag\":[1],\"to\":[3,4],\"duration\":1}", "\"drag\" and \"to\" must be screen points"},
        {"{\"t\":0,\"drag\":[1,2],\"to\":\"x\",\"duration\":1}", "\"drag\" and \"to\" must be screen points"},
        {"{\"t\":0,\"drag\":[1,2],\"to\":[3,4]}", "needs \"duration\""},
        {"{\"t\":0,\"drag\":[1,2],\"to\":[3,4],\"duration\":-1}", "needs \"duration\""},
        {"{\"t\":0,\"hold\":\"brake\",\"vaule\":1}", "unknown field \"vaule\""},
        {"{\"t\":0,\"tilt\":0.1,\"value\":1}", "unknown field \"value\""},
    };
    for (const Case& c : cases) {
        // The faulty line sits third, after a comment and a valid action and before another valid
        // one, so the reported number must count the comment and stop at the fault.
        std::istringstream in("# header\n{\"t\":0,\"hold\":\"accelerate\"}\n" + c.line + "\n{\"t\":1,\"tap\":\"x\"}\n");
        Script s;
        std::string error;
        EXPECT_FALSE(Script::parse(in, "run.jsonl", s, error)) << c.line;
        // rfind with position 0 matches only at the start of the string, so the message has to
        // begin with the script's name and the line number.
        EXPECT_EQ(error.rfind("run.jsonl:3: ", 0), 0u) << c.line << " -> " << error;
        // Only a part of the text is looked for, which leaves the rest of the wording free to
        // change.
        EXPECT_NE(error.find(c.says), std::string::npos) << c.line << " -> " << error;
    }
}

TEST(DriveScript, AMissingFileIsReported) {
    Script s;
    std::string error;
    // A file that cannot be opened gives a message with the path but no line number, as no line
    // was read.
    EXPECT_FALSE(Script::parseFile("/nonexistent/drive.jsonl", s, error));
    EXPECT_EQ(error, "/nonexistent/drive.jsonl: cannot open the drive script");
}
