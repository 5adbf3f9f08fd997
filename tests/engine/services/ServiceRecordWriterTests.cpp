// A service record keeps every line in memory and appends it to its file on the next flush; a
// later run's writer adds to the same file.
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/services/analytics/ServiceRecordWriter.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

// Each test runs on a fresh fixture object, so the temporary folder that serves as the persistent
// data path is not shared between tests.
class ServiceRecordWriterTest : public ::testing::Test {
protected:
    void SetUp() override { Application::SetPersistentDataPath(Folder.string()); }
    void TearDown() override { Application::SetPersistentDataPath(""); }
    // A missing file and an empty one both give an empty list, since getline fails at once on a
    // stream that did not open.
    std::vector<std::string> FileLines(const std::string& relative) const {
        std::vector<std::string> lines;
        std::ifstream in(Folder / relative);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    engine::test::TempDir Scratch;
    // Members are built in declaration order and Folder reads Scratch, so Scratch has to stay
    // declared above it.
    const std::filesystem::path Folder = Scratch.Path();
};

}  // namespace

TEST_F(ServiceRecordWriterTest, LinesReachTheFileOnFlushAndALaterWriterAppends) {
    {
        ServiceRecordWriter first("records/a.jsonl");
        // The double must come out as 2.0 and not 2, which keeps its kind readable in the file,
        // and the properties keep the order given here.
        first.Event("Start", {{"n", 1}, {"x", 2.0}, {"s", std::string("t")}});
        EXPECT_TRUE(FileLines("records/a.jsonl").empty());
        ServiceRecordWriter::FlushAll();
        EXPECT_EQ(FileLines("records/a.jsonl"),
                  std::vector<std::string>{R"({"event":"Start","properties":{"n":1,"x":2.0,"s":"t"}})"});
        first.Call("Init");
    }  // a writer's end writes what is left
    ServiceRecordWriter second("records/a.jsonl");
    second.Call("Init", {{"appId", ""}});
    second.Flush();
    EXPECT_EQ(FileLines("records/a.jsonl"),
              (std::vector<std::string>{R"({"event":"Start","properties":{"n":1,"x":2.0,"s":"t"}})",
                                        R"({"call":"Init","properties":{}})",
                                        R"({"call":"Init","properties":{"appId":""}})"}));
    // The file now has three lines, but the second writer's memory holds just its own; what an
    // earlier writer left there is not loaded.
    EXPECT_EQ(second.Lines().size(), 1u);
}

TEST_F(ServiceRecordWriterTest, AnUnwritableFileGivesOneLineAndTheMemoryKeepsEverything) {
    // A plain file takes the name of the folder the record needs, so blocked/b.jsonl cannot be
    // opened. The temporary stream closes at the end of this statement, before the writer exists.
    std::ofstream(Folder / "blocked") << "a file, not a folder";
    ServiceRecordWriter writer("blocked/b.jsonl");
    LogCapture log;
    for (int i = 0; i < 3; ++i) {
        writer.Event("E", {{"i", i}});
        writer.Flush();
    }
    // Three flushes fail and one warning appears, so a lasting fault does not fill the log.
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
    EXPECT_EQ(writer.Lines().size(), 3u);
}

TEST_F(ServiceRecordWriterTest, WithoutADataFolderTheRecordStaysInMemory) {
    Application::SetPersistentDataPath("");
    ServiceRecordWriter writer("c.jsonl");
    LogCapture log;
    writer.Event("E", {});
    writer.Flush();
    EXPECT_EQ(writer.Lines(), std::vector<std::string>{R"({"event":"E","properties":{}})"});
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(std::filesystem::exists(Folder / "c.jsonl"));
}

TEST_F(ServiceRecordWriterTest, EveryValueReadsBackAsItsOwnKindAndValue) {
    Application::SetPersistentDataPath("");
    ServiceRecordWriter writer("d.jsonl");
    const std::vector<double> doubles = {5.0, 0.02, -0.0, 1.0 / 3.0, 1e21, 123456789.0, -2.5e-8};
    // The smallest int32_t is spelled as a subtraction because 2147483648 does not fit an int, and
    // the minus sign is applied only after the literal has its type.
    const std::vector<int32_t> ints = {0, 1, -7, 2147483647, -2147483647 - 1};
    const std::vector<std::string> texts = {
        "", "plain", "quote \" and \\ back", "line\nbreak\ttab", std::string("bell\x07", 5), "ünïcødé"};
    for (double d : doubles) writer.Event("D", {{"v", d}});
    for (int32_t i : ints) writer.Event("I", {{"v", i}});
    for (const std::string& t : texts) writer.Event("T", {{"v", t}});
    // One index runs on through the three loops below, so they must read in the order of writing:
    // doubles at 0 to 6, integers at 7 to 11, texts at 12 to 17.
    size_t line = 0;
    for (double d : doubles) {
        SCOPED_TRACE(writer.Lines()[line]);
        const auto json = nlohmann::json::parse(writer.Lines()[line++]);
        // The kind is checked before the value because get<double>() would also convert an
        // integer, and a 5.0 written as 5 would pass unnoticed.
        ASSERT_TRUE(json["properties"]["v"].is_number_float());
        EXPECT_EQ(json["properties"]["v"].get<double>(), d);
    }
    for (int32_t i : ints) {
        SCOPED_TRACE(writer.Lines()[line]);
        const auto json = nlohmann::json::parse(writer.Lines()[line++]);
        ASSERT_TRUE(json["properties"]["v"].is_number_integer());
        EXPECT_EQ(json["properties"]["v"].get<int32_t>(), i);
    }
    for (const std::string& t : texts) {
        SCOPED_TRACE(writer.Lines()[line]);
        const auto json = nlohmann::json::parse(writer.Lines()[line++]);
        // No check of the kind is needed here: get<std::string>() throws on a value that is not a
        // string.
        EXPECT_EQ(json["properties"]["v"].get<std::string>(), t);
    }
    EXPECT_EQ(writer.Lines()[0], R"({"event":"D","properties":{"v":5.0}})");
}
