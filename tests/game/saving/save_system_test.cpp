// The save system's walks over registered members: what is recorded under which Guid and path,
// what a load applies and reports, and loads of bad save files.

#include "engine/data/atomic_file.h"
#include "game/saving/save_file_codec.h"
#include "game/saving/saveable_object.h"

#include "engine/core/game_object.h"
#include "save_probes.h"
#include "support/log_capture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>

namespace {

using namespace Ferrowin::SavingSystem;
using probe::DerivedProbe;
using probe::Probe;
using probe::SavingWorld;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

// The trailing space belongs to the prefix: most checks compare whole log lines for equality, so
// the bracketed path has to follow at exactly this distance.
const std::string kSystem = "[Ferrowin.SavingSystem.SaveSystem.LoadObject] ";

// Takes the dotted path without brackets: NotSaved("P.row.counter") gives "... Tried to load a
// [P.row.counter] that wasn't previously saved. ...". The wording has to match the logged text to
// the letter. The load test also uses it to show that a message is absent, and with a stale
// wording that check would pass whatever was logged.
std::string NotSaved(const std::string& where) {
    return kSystem + "Tried to load a [" + where +
           "] that wasn't previously saved. Mark it saveable and re-save";
}

/// Guid -> FieldName of every record.
std::map<std::string, std::string> Paths(const SaveTable& table) {
    std::map<std::string, std::string> out;
    // A record without a field name is listed with "" instead of being left out, so it still shows
    // up as a difference. The map sorts by Guid, which keeps comparisons independent of the order
    // of the table's entries.
    for (const auto& [guid, record] : table.Entries()) out[guid] = record.FieldName.value_or("");
    return out;
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // An ofstream creates a missing file but no missing directory, and a test may put a file here
    // before any save has run.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Opening for output also empties an existing file, so writing a shortened copy over a longer
    // save leaves none of the old tail behind.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    // Binary mode keeps bytes that look like line ends unchanged. A file that can't be opened
    // reads as an empty vector, not as an error.
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

/// One Probe "P" (Guids "p.<member>") and one DerivedProbe "D" (Guids "d.<member>").
SavingWorld::Builder TwoProbes() {
    // P is created before D, and the tests rely on that order when they take the first Probe found
    // to be P.
    return [](lantern::World& w, lantern::Scene& scene) {
        w.CreateObject("P", &scene).AddComponent<Probe>()->NameGuids("p");
        w.CreateObject("D", &scene).AddComponent<DerivedProbe>()->NameGuids("d");
    };
}

TEST(SaveSystem, SaveRecordsSaveableMembersUnderTheirGuidsWithDottedPaths) {
    SavingWorld level(TwoProbes());
    level.Start();
    level.Saver().Save();
    // Lists, plain rows and values nested in them are not saveable members; a base's private
    // member is not a member of the derived class.
    EXPECT_EQ(Paths(level.Saver().Table()), (std::map<std::string, std::string>{
                                                {"p.number", "P.number"},
                                                {"p.flag", "P.flag"},
                                                {"p.floats", "P.floats"},
                                                {"p.guarded", "P.guarded"},
                                                {"p.secret", "P.secret"},
                                                {"d.extra", "D.extra"},
                                                {"d.number", "D.number"},
                                                {"d.flag", "D.flag"},
                                                {"d.floats", "D.floats"},
                                                {"d.guarded", "D.guarded"},
                                            }));
    // The file holds the same table.
    std::ifstream in(SaveSystem::SaveFilePath(), std::ios::binary);
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function named bytes instead of a vector.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    // The file is decoded on its own, apart from the table in memory. The comparison below covers
    // Guids and paths, not the stored values.
    const SaveReadResult read = ReadSaveFile(bytes);
    ASSERT_EQ(read.status, SaveReadStatus::Ok) << read.error;
    EXPECT_EQ(Paths(read.table), Paths(level.Saver().Table()));
    EXPECT_EQ(SaveSystem::SaveFilePath(), level.dir.Path().string() + "/SomeData/d.snap");
}

TEST(SaveSystem, SavingAgainKeepsTheRecordSetAndARecordOfAValueTakenOutOfSaving) {
    SavingWorld level(TwoProbes());
    level.Start();
    Probe* p = level.All<Probe>().front();
    p->flag.Value = true;
    level.Saver().Save();
    // Paths returns a new map, so this is a snapshot that the second save can't alter.
    const auto first = Paths(level.Saver().Table());
    level.Saver().Save();
    EXPECT_EQ(Paths(level.Saver().Table()), first);

    // The value is changed along with the switch so that a rewritten record would be noticed. The
    // two earlier saves stored true; the third runs with IsSave off and Value false, and the
    // record has to stay true.
    p->flag.IsSave = false;
    p->flag.Value = false;
    level.Saver().Save();
    EXPECT_EQ(level.Saver().Table().Find("p.flag")->Data, Datum(true));
}

TEST(SaveSystem, AValueWithoutAGuidIsStoredUnderAFreshOneInMemoryOnly) {
    SavingWorld level([](lantern::World& w, lantern::Scene& scene) {
        w.CreateObject("P", &scene).AddComponent<Probe>();  // no Guids at all
    });
    level.Start();
    level.Saver().Save();
    Probe* p = level.All<Probe>().front();
    // The pattern is that of a random (version 4) UUID in lower case: the third group starts with
    // 4 and the fourth with 8, 9, a or b. regex_match has to cover the whole string, so extra
    // characters at either end fail too.
    const std::regex guid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    EXPECT_TRUE(std::regex_match(p->number.Guid, guid)) << p->number.Guid;
    // Two values with the same Guid would share one record, so each needs a Guid of its own.
    EXPECT_NE(p->number.Guid, p->flag.Guid);
    // Asserted, not just expected, because the next line dereferences the result of the same
    // lookup.
    ASSERT_NE(level.Saver().Table().Find(p->number.Guid), nullptr);
    EXPECT_EQ(level.Saver().Table().Find(p->number.Guid)->FieldName, "P.number");

    // The reloaded scene's values have no Guid again: each is reported and keeps its state.
    lantern::test::LogCapture log;
    // A load takes both calls: the scene is replaced during the frame, so checks made before Frame
    // would still see the old objects.
    level.Saver().Load();
    level.Frame();
    EXPECT_THAT(log.Errors(), Contains(kSystem + "[P.number] has no Guid assigned. WTF?!"));
}

TEST(SaveSystem, LoadRestoresValuesAndReportsWhatWasNeverSaved) {
    SavingWorld level(TwoProbes());
    level.Start();
    Probe* p = level.All<Probe>().front();
    p->number.Value = 42;
    p->floats.Value = std::make_shared<std::vector<float>>(std::vector<float>{1, 2});
    level.Saver().Save();

    lantern::test::LogCapture log;
    level.Saver().Load();
    level.Frame();
    // The load has replaced the scene, so the pointer taken before it must not be used any more;
    // the new P has to be looked up.
    p = level.All<Probe>().front();
    EXPECT_EQ(p->number.Value, 42);
    EXPECT_TRUE(p->number.IsLoaded);
    ASSERT_TRUE(p->floats.Value);
    EXPECT_EQ(*p->floats.Value, (std::vector<float>{1, 2}));
    // These counters belong to the newly created component, so 1 means that the load notified it
    // exactly once.
    EXPECT_EQ(p->objectLoaded, 1);
    EXPECT_EQ(p->levelLoaded, 1);
    // The plain row is descended into by the load walk only; depth 3 is walked, depth 4 is not;
    // list elements never.
    const auto errors = log.Errors();
    // The save walk makes no record for this value, so the load walk, which does reach it, has
    // nothing to apply and reports it by its full path.
    EXPECT_THAT(errors, Contains(NotSaved("P.row.counter")));
    // Counting the steps below P: deep is 1, the first next is 2 and the second next is 3, whose
    // value is still reported. One more next would be 4, and its value has to go unmentioned.
    EXPECT_THAT(errors, Contains(NotSaved("P.deep.next.next.value")));
    EXPECT_THAT(errors, Not(Contains(NotSaved("P.deep.next.next.next.value"))));
    // Searches each message for the member's name instead of one exact line, so a walk into the
    // list is caught however its elements would be written in a path.
    for (const std::string& line : errors) {
        EXPECT_EQ(line.find("listed"), std::string::npos) << line;
    }
    EXPECT_FALSE(p->row.counter.IsLoaded);
}

TEST(SaveSystem, AReloadThatFailsIsReportedAndDoesNotBlockTheNextLoad) {
    SavingWorld level(TwoProbes());
    level.Start();
    level.All<Probe>().front()->number.Value = 7;
    level.Saver().Save();

    // The save above has succeeded, so the file is good and only the loading of the level fails.
    level.failLoads = true;
    {
        lantern::test::LogCapture log;
        level.Saver().Load();
        level.Frame();
        EXPECT_THAT(
            log.Errors(),
            Contains("[Ferrowin.SavingSystem.SaveSystem.Load] The level 'Level' could not be "
                     "loaded again: nothing is loaded"));
    }
    // The second attempt uses the same save file. It has to bring back the 7 and notify the new
    // object once, which shows that the failed attempt left nothing behind that gets in the way.
    level.failLoads = false;
    level.Saver().Load();
    level.Frame();
    const std::vector<Probe*> probes = level.All<Probe>();  // P, then D (a DerivedProbe)
    ASSERT_EQ(probes.size(), 2u);
    EXPECT_EQ(probes.front()->number.Value, 7);
    EXPECT_EQ(probes.front()->levelLoaded, 1);
}

TEST(SaveSystem, ValuesReachedThroughAReferenceAreLoadedOnceAndSharedGuidsShareTheRecord) {
    SavingWorld level([](lantern::World& w, lantern::Scene& scene) {
        auto* a = w.CreateObject("A", &scene).AddComponent<Probe>();
        auto* b = w.CreateObject("B", &scene).AddComponent<Probe>();
        a->NameGuids("a");
        b->NameGuids("b");
        a->partner = b;
        b->partner = a;  // a cycle: the depth limit ends it
        // Has to come after NameGuids, which gives each member a Guid of its own and would
        // otherwise replace the shared one.
        a->flag.Guid = b->flag.Guid = "shared";
    });
    level.Start();
    auto probes = level.All<Probe>();
    probes[0]->number.Value = 1;
    probes[1]->number.Value = 2;
    // The two flags differ on purpose. A writes false under "shared", then B writes true over it,
    // so one record remains and the load gives true to both, including A, which held false.
    probes[0]->flag.Value = false;
    probes[1]->flag.Value = true;  // walked last: its datum wins
    level.Saver().Save();
    EXPECT_EQ(level.Saver().Table().Find("shared")->Data, Datum(true));

    level.Saver().Load();
    level.Frame();
    probes = level.All<Probe>();
    EXPECT_EQ(probes[0]->number.Value, 1);
    EXPECT_EQ(probes[1]->number.Value, 2);
    // B's values were loaded through A.partner; B's own walk skipped them.
    EXPECT_EQ(probes[1]->numberLoads, 1);
    // The cycle leads from B.partner back to A as well, and A's values still must not be loaded a
    // second time.
    EXPECT_EQ(probes[0]->numberLoads, 1);
    EXPECT_TRUE(probes[0]->flag.Value);
    EXPECT_TRUE(probes[1]->flag.Value);
}

TEST(SaveSystem, AParameterGroupWithoutAGuidLoadsNoneOfItsValues) {
    SavingWorld level([](lantern::World& w, lantern::Scene& scene) {
        auto& go = w.CreateObject("Crate", &scene);
        go.GetTransform().SetPosition({1, 2, 3});
        auto* object = go.AddComponent<SaveableObject>();
        // Only the six values get Guids below. The Guid of the group itself stays empty, and that
        // is the case under test.
        SaveableParameters& p = object->Parameters();
        p.Position.Guid = "pos";
        p.Position.Value = {1, 2, 3};
        p.Rotation.Guid = "rot";
        p.IsActive.Guid = "active";
        p.IsActive.Value = true;
        p.IsEnabled.Guid = "enabled";
        p.IsEnabled.Value = true;
        p.IsParented.Guid = "parented";
        p.WasDestroyed.Guid = "destroyed";
    });
    level.Start();
    level.Saver().Save();
    // Saving does not need the group's Guid: each value is recorded under its own, with the
    // group's name as part of the path.
    EXPECT_EQ(level.Saver().Table().Find("pos")->FieldName, "Crate.saveableParameters.Position");
    EXPECT_EQ(level.Saver().Table().Size(), 6u);

    lantern::test::LogCapture log;
    level.Saver().Load();
    level.Frame();
    // ElementsAre demands that this is the only error. The walk reports the group and stops there,
    // so the six values inside are neither loaded nor reported one by one, although their records
    // exist.
    EXPECT_THAT(log.Errors(),
                ElementsAre(kSystem + "[Crate.saveableParameters] has no Guid assigned. WTF?!"));
    auto* object = level.All<SaveableObject>().front();
    EXPECT_FALSE(object->Parameters().Position.IsLoaded);
}

TEST(SaveSystem, BadSaveFilesAreReportedAndTheLoadGoesOnOnce) {
    // A valid stream whose root is a string, not a map.
    const std::vector<std::uint8_t> stringRoot = {0x00, 1, 0, 0,   0,   0xFF, 0xFF, 0xFF, 0xFF, 1,
                                                  0,    0, 0, 0,   0,   0,    0,    0x06, 1,    0,
                                                  0,    0, 5, 'h', 'e', 'l',  'l',  'o',  0x0B};
    // The file itself is well formed; only the String stored for an Int32 member is wrong. The
    // flag's record is right and shows that one rejected value does not keep the others from
    // loading.
    SaveTable wrongKind;
    wrongKind.Set("p.number", SaveData{"P.number", Datum(std::string("forty-two"))});
    wrongKind.Set("p.flag", SaveData{"P.flag", Datum(true)});
    std::vector<std::uint8_t> truncated = WriteSaveFile(wrongKind);
    // Half of a well-formed file, so the reader runs out of bytes before the end of the data.
    truncated.resize(truncated.size() / 2);

    struct Case {
        const char* what;
        std::optional<std::vector<std::uint8_t>> file;
        // Only the beginning of the expected message, which is why some entries stop in the middle
        // of a sentence. "{path}" stands for the save file's path, known only once the case has
        // its own level.
        std::string expectedError;
        bool flagLoaded;
    };
    const Case cases[] = {
        {"a datum of the wrong kind", WriteSaveFile(wrongKind),
         kSystem +
             "[P.number] with Guid 'p.number' could not be loaded: expected Int32, found String",
         true},
        {"a root that is not a map", stringRoot,
         "[Ferrowin.SavingSystem.SaveSystem.Load] The save file '{path}' does not hold a Guid-to-SaveData map",
         false},
        {"a truncated file", truncated,
         "[StandaloneFileManager.LoadFile] Error occured while loading file at path: '{path}'. Error: 'truncated",
         false},
        {"no file yet", std::nullopt,
         "[StandaloneFileManager.LoadFile] Error occured while loading file at path: '{path}'. Error: '",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SavingWorld level([](lantern::World& w, lantern::Scene& scene) {
            auto* p = w.CreateObject("P", &scene).AddComponent<Probe>();
            p->NameGuids("p");
            // Part of the builder, so the reloaded scene starts with 7 again. As no case loads the
            // number, 7 is what has to be found after each load.
            p->number.Value = 7;
        });
        level.Start();
        const std::string path = SaveSystem::SaveFilePath();
        // With no file given, nothing is written and the load meets a missing file.
        if (c.file) WriteFile(path, *c.file);
        lantern::test::LogCapture log;
        level.Saver().Load();
        level.Frame();
        std::string expected = c.expectedError;
        // 6 is the length of "{path}". The first case has no placeholder and is used as it is.
        if (const auto at = expected.find("{path}"); at != std::string::npos)
            expected.replace(at, 6, path);
        const auto errors = log.Errors();
        ASSERT_FALSE(errors.empty());
        // rfind with start position 0 can match only at the very beginning, so a result of 0 means
        // that the message starts with the expected text. Only the first error is compared, since
        // values without a record may add more after it.
        EXPECT_EQ(errors.front().rfind(expected, 0), 0u) << errors.front();
        Probe* p = level.All<Probe>().front();
        EXPECT_EQ(p->number.Value, 7);
        EXPECT_FALSE(p->number.IsLoaded);
        EXPECT_EQ(p->flag.IsLoaded, c.flagLoaded);
        // Both notifications arrive once even when the file gave nothing, so components can rely
        // on them after a failed read.
        EXPECT_EQ(p->objectLoaded, 1);
        EXPECT_EQ(p->levelLoaded, 1);
    }
}

TEST(SaveSystem, ADamagedSaveIsKeptAsideAndTheNextSaveStartsAfresh) {
    SavingWorld level(TwoProbes());
    level.Start();
    const std::string path = SaveSystem::SaveFilePath();
    level.All<Probe>().front()->number.Value = 5;
    level.Saver().Save();
    std::vector<std::uint8_t> bytes = ReadBytes(path);
    // Cutting off the last 3 bytes leaves a file that begins correctly but can't be read to its
    // end.
    bytes.resize(bytes.size() - 3);
    WriteFile(path, bytes);
    {
        lantern::test::LogCapture log;
        level.Saver().Load();
        level.Frame();
        EXPECT_THAT(
            log.Errors(),
            testing::Contains(
                "[Ferrowin.SavingSystem.SaveSystem.Load] The damaged save file is kept as '" +
                path + ".bad'"));
    }
    EXPECT_FALSE(level.All<Probe>().front()->number.IsLoaded);
    // Compared with the damaged bytes still held in memory: the copy has to be exact, not a
    // repaired or rewritten version.
    EXPECT_EQ(ReadBytes(path + ".bad"), bytes);
    level.Saver().Save();
    EXPECT_EQ(ReadBytes(path + ".bad"), bytes) << "the next save leaves the damaged file alone";
    // Loads the file written by the save just before. IsLoaded turning true shows that the new
    // file is readable and that the earlier damage no longer matters.
    level.Saver().Load();
    level.Frame();
    EXPECT_TRUE(level.All<Probe>().front()->number.IsLoaded);
}

TEST(SaveSystem, ASaveInterruptedAfterTheTemporaryFileLeavesThePreviousFileLoadable) {
    SavingWorld level(TwoProbes());
    level.Start();
    level.All<Probe>().front()->number.Value = 5;
    level.Saver().Save();
    {
        SaveTable next;
        // The interrupted save holds a valid 6 where the finished one holds 5, so the value loaded
        // at the end tells which file was read. The int32_t matters: a datum of another kind would
        // be rejected and could not show up as 6.
        next.Set("p.number", SaveData{"P.number", Datum(std::int32_t{6})});
        const std::vector<std::uint8_t> bytes = WriteSaveFile(next);
        lantern::AtomicFileWriter writer(SaveSystem::SaveFilePath());
        std::string error;
        ASSERT_TRUE(writer.Write(bytes, error)) << error;
        // The writer also goes out of scope before the load, so the test covers its destructor
        // too: neither may put the new bytes in place of the old file.
        writer.Abandon();  // the run stops here, before the rename
    }
    level.Saver().Load();
    level.Frame();
    EXPECT_EQ(level.All<Probe>().front()->number.Value, 5);
    EXPECT_TRUE(level.All<Probe>().front()->number.IsLoaded);
}

}  // namespace
