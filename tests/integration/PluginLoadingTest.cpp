// The test plug-in loaded into the host as the simulator loads plug-ins:
// registration at load, every record query through the factory, instance
// creation, unregistration at unload, and the binding failures.
#include <gtest/gtest.h>

#include <link.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ele_fact/ElementRegistry.h"
#include "platform/loader.h"
#include "platform/text.h"
#include "sdk/IKElectModel.h"
#include "sdk/IKElementRecord.h"
#include "sdk/IKSynthParameters.h"
#include "simulator/PluginProbe.h"
#include "simulator/PluginSet.h"
#include "simulator/RecordInfo.h"
#include "support/HostCapture.h"
#include "support/TempFolder.h"
#include "support/ZarsimRun.h"

namespace {

namespace fs = std::filesystem;
using zar::host::ElementRegistry;
using zar::host::PluginProbe;
using zar::host::PluginSet;

const std::string kTestPlugin = std::string(ZAR_TEST_PLUGIN_DIR) + "/test_elements.so";
// Modules that fault, end the process or hang while they load or unload.
std::string Faulty(const std::string& name) { return std::string(ZAR_FAULTY_PLUGIN_DIR) + "/" + name + ".so"; }

// The simulator's built-in elements, registered when the element factory
// loads, before this program's own statics are built.
const std::vector<IKElementRecord*> kBuiltinRecords = ElementRegistry::Instance().Records();

// The names of the records that plug-ins registered.
std::vector<std::string> RegisteredNames() {
    std::vector<std::string> names;
    for (IKElementRecord* record : ElementRegistry::Instance().Records())
        if (std::find(kBuiltinRecords.begin(), kBuiltinRecords.end(), record) == kBuiltinRecords.end())
            names.push_back(zar::host::DescribeRecord(record).name);
    return names;
}

// The records of the test plug-in.
constexpr std::size_t kPluginRecords = 28;

IKElementRecord* Find(const char16_t* name) { return ElementRegistry::Instance().Find(name); }

class PluginLoadingTest : public zar::test::HostCaptureTest {
protected:
    void TearDown() override {
        plugins.UnloadAll();
        zar::platform::SetLoadFilter({});
        zar::platform::SetSymbolResolver({});
        HostCaptureTest::TearDown();
    }
    PluginSet plugins;
};

TEST_F(PluginLoadingTest, RegistersInOrderAtLoadAndUnregistersAtUnload) {
    plugins.Load(kTestPlugin);
    EXPECT_EQ(RegisteredNames(),
              (std::vector<std::string>{"TEST_RES", "TEST_CAP", "TEST_IND", "_TEST_CORE", "TEST_SYNTH", "TEST_NULL",
                                        "TEST_THROWS", "TEST_NLPOLY", "TEST_NLCURRENT", "TEST_AGG_RC", "TEST_AGG_NET",
                                        "TEST_AGG_GYR", "TEST_AGG_NESTED", "TEST_AGG_MISSING", "TEST_NLAGG_INNER",
                                        "TEST_NLAGG", "_TEST_DIODE_CORE", "TEST_DIODE", "TEST_DIODE_DIV",
                                        "TEST_DIODE_PAIR", "TEST_DIODE_NEST", "TEST_FLOATING_PAIR",
                                        "_TEST_HOTRES_CORE", "TEST_HOTRES", "TEST_LINE", "TEST_AGG_COIL",
                                        "TEST_AGG_LADDER", "TEST_DIODE_LADDER"}));
    EXPECT_TRUE(BoxTexts().empty());
    plugins.UnloadAll();
    EXPECT_TRUE(RegisteredNames().empty());
    EXPECT_EQ(GetModuleHandleA("test_elements.dll"), nullptr);  // really unloaded

    // Loading again constructs fresh records.
    plugins.Load(kTestPlugin);
    EXPECT_EQ(RegisteredNames().size(), kPluginRecords);
}

TEST_F(PluginLoadingTest, RecordsAnswerTheSimulatorsQueries) {
    plugins.Load(kTestPlugin);
    const auto core = zar::host::DescribeRecord(Find(u"_TEST_CORE"));
    EXPECT_EQ(core.path, "user\\lumped\\_TEST_CORE");
    EXPECT_EQ(core.numbNodes, 3);
    EXPECT_EQ(core.modelType, 6);
    EXPECT_EQ(core.flags, 0x4000u);
    EXPECT_EQ(core.branchNames, (std::vector<std::string>{"Vgs", "Vds", "Vth"}));
    ASSERT_EQ(core.params.size(), 1u);
    EXPECT_EQ(core.params[0].name, "VTO");
    EXPECT_EQ(core.params[0].defaultText, "-(1.000000e+000)");

    const auto synth = zar::host::DescribeRecord(Find(u"TEST_SYNTH"));
    EXPECT_EQ(synth.shortCode, "SYN");
    EXPECT_EQ(synth.opPoints, (std::vector<std::string>{"Core^_TEST_CORE"}));
    EXPECT_EQ(synth.params[2].flags, 0x420011u);
}

TEST_F(PluginLoadingTest, CreatesInstancesThroughTheRecord) {
    plugins.Load(kTestPlugin);
    void* out = nullptr;
    ASSERT_EQ(Find(u"TEST_RES")->CreateInstance(nullptr, IID_IKElectModel, &out), S_OK);
    auto* model = static_cast<IKElectModel*>(out);
    EXPECT_EQ(model->IsNullModel(), 0);
    EXPECT_EQ(model->Release(), 0u);

    out = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(Find(u"TEST_NULL")->CreateInstance(nullptr, IID_IKElectModel, &out), S_FALSE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(Find(u"TEST_THROWS")->CreateInstance(nullptr, IID_IKElectModel, &out), E_FAIL);
}

TEST_F(PluginLoadingTest, PerInstanceNodeCountElementsCarryTheirSynthesisObjects) {
    plugins.Load(kTestPlugin);
    IKSynthParameters* synth = nullptr;
    ASSERT_EQ(Find(u"TEST_SYNTH")->QueryInterface(IID_IKSynthParameters, reinterpret_cast<void**>(&synth)), S_OK);
    double values[] = {0.0, 3.0, 0.0};
    EXPECT_EQ(synth->SynthParameters(values, nullptr), S_OK);
    EXPECT_EQ(values[2], 1.0);
    EXPECT_EQ(synth->SynthParameters(nullptr, nullptr), E_FAIL);  // the hook threw

    void* none = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(Find(u"TEST_RES")->QueryInterface(IID_IKSynthParameters, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
}

TEST_F(PluginLoadingTest, AssertionsNameThePluginThatReportsThem) {
    plugins.Load(kTestPlugin);
    IKParamDef* def = nullptr;
    EXPECT_EQ(Find(u"TEST_RES")->GetParamDef(3, &def), E_INVALIDARG);
    const auto reports = zar::host::RecordedAssertions();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].expression, "bValidIndex");
    EXPECT_EQ(reports[0].module, kTestPlugin);
}

// A module file is checked before the system's loader maps it: a
// truncated copy would fault when its missing pages are first touched.
TEST_F(PluginLoadingTest, ModuleFilesAreCheckedBeforeTheyAreMapped) {
    const zar::test::TempFolder folder("zar_modules");
    std::ifstream in(kTestPlugin, std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(whole.size(), 65536u);
    const auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(folder.Path(name), std::ios::binary) << bytes;
        return folder.Path(name);
    };
    // A copy for another machine, by its ELF machine number.
    const auto forMachine = [&](ElfW(Half) machine) {
        std::string copy = whole;
        std::memcpy(copy.data() + offsetof(ElfW(Ehdr), e_machine), &machine, sizeof machine);
        return copy;
    };
    // Without its section table the truncated copy still shows by its segments.
    std::string untabled = whole.substr(0, 65536);
    const ElfW(Off) none = 0;
    std::memcpy(untabled.data() + offsetof(ElfW(Ehdr), e_shoff), &none, sizeof none);
    const struct {
        std::string path;
        std::string problem;
    } cases[] = {
        {write("whole.so", whole), ""},
        {write("truncated.so", whole.substr(0, 65536)),
         "its section table lies beyond its end (a truncated or damaged copy)"},
        {write("untabled.so", untabled), "a segment lies beyond its end (a truncated or damaged copy)"},
        {write("header.so", whole.substr(0, 40)), "not an ELF module"},
        {write("aarch64.so", forMachine(EM_AARCH64)), "an ELF module built for AArch64, not for x86-64"},
        {write("unknown.so", forMachine(4660)), "an ELF module built for machine 4660, not for x86-64"},
        {write("text.so", "not a module\n"), "not an ELF module"},
        {folder.Path(), "not a regular file"},
        {folder.Path("missing.so"), "No such file or directory"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(zar::platform::ModuleFileProblem(c.path), c.problem) << c.path;
        if (c.problem.empty()) continue;
        EXPECT_EQ(LoadLibraryA(c.path.c_str()), nullptr) << c.path;
        EXPECT_EQ(zar::platform::LastLoadError(), c.problem) << c.path;
    }
}

// A folder is tried in a child process before it is loaded: a module whose
// trial load or unload ends or hangs the child is named with what happened,
// a link to a module loaded already is named as a second copy of it, and the
// rest load.
TEST_F(PluginLoadingTest, ModulesThatFailTheirTrialAreLeftOutAndTheRestLoad) {
    const zar::test::TempFolder folder("zar_trial");
    for (const char* faulty : {"crash_at_load", "crash_at_unload", "exit_at_load", "hang_at_load"})
        fs::copy_file(Faulty(faulty), folder.Path(std::string(faulty) + ".so"));
    fs::copy_file(kTestPlugin, folder.Path("test_elements.so"));
    fs::create_hard_link(folder.Path("test_elements.so"), folder.Path("z_hard_link.so"));
    fs::create_symlink("test_elements.so", folder.Path("z_symbolic_link.so"));

    plugins.LoadFolder(folder.Path(), PluginProbe(PluginProbe::DefaultExecutable(), std::chrono::seconds(2)));
    EXPECT_EQ(plugins.Paths(), std::vector<std::string>{folder.Path("test_elements.so")});
    EXPECT_EQ(RegisteredNames().size(), kPluginRecords);
    const auto leftOut = [&](const std::string& file, const std::string& why) {
        return "plug-in " + folder.Path(file) + " left out: " + why;
    };
    const std::string trial = "its trial load in a child process ", segv = "killed by signal 11 (Segmentation fault)";
    const std::string copy = "a second copy of the plug-in " + folder.Path("test_elements.so") +
                             " (the same file): its elements are registered already";
    EXPECT_EQ(plugins.Notes(),
              (std::vector<std::string>{
                  leftOut("crash_at_load.so", trial + "was " + segv),
                  leftOut("exit_at_load.so",
                          trial + "ended with exit status 3: exit_at_load: cannot work in this process\x1b[2J"),
                  leftOut("hang_at_load.so", trial + "did not finish within 2 s"),
                  leftOut("crash_at_unload.so", "its trial unload in a child process was " + segv),
                  leftOut("z_hard_link.so", copy),
                  leftOut("z_symbolic_link.so", copy),
              }));
}

// A module whose thread faults after it loaded is the one left out, whether
// it loads before or after the others and whether the thread faults while
// the others still load or after, even when it faults later than a trial's
// stay after one load; it is never loaded here. The healthy modules all
// load; the slow ones, which register nothing, are named as such.
TEST_F(PluginLoadingTest, AThreadThatFaultsAfterItsModuleLoadedBlamesThatModule) {
    const std::vector<std::string> healthy = {"Orlek_TRQ4A_50.so", "Orlek_TRQ4E_160.so", "Orlek_TRQ4F.so"};
    const std::vector<std::string> slow = {"B_slow0.so", "B_slow1.so", "B_slow2.so", "B_slow3.so", "B_slow4.so"};
    const struct {
        std::string module;
        std::string name;  // sorts after the others, or before
    } cases[] = {
        {"thread_crash_1ms", "a_thread.so"},
        {"thread_crash_20ms", "a_thread.so"},
        {"thread_crash_1ms", "A_thread.so"},
        {"thread_crash_60ms", "A_thread.so"},
    };
    for (const auto& c : cases) {
        const zar::test::TempFolder folder("zar_thread");
        std::vector<std::string> paths, notes;
        for (const std::string& name : slow) {
            fs::copy_file(Faulty("slow_at_load"), folder.Path(name));
            notes.push_back("plug-in " + folder.Path(name) + " left out: registers no element: not a plug-in module");
        }
        for (const std::string& name : healthy) {
            fs::copy_file(std::string(ZAR_BIN_DIR) + "/" + name, folder.Path(name));
            paths.push_back(folder.Path(name));
        }
        fs::copy_file(Faulty(c.module), folder.Path(c.name));
        PluginSet tried;
        tried.LoadFolder(folder.Path());
        EXPECT_EQ(tried.Paths(), paths) << c.module << " " << c.name;
        ASSERT_EQ(tried.Notes().size(), 1 + notes.size()) << c.module << " " << c.name;
        const std::string& note = tried.Notes().front();
        EXPECT_EQ(note.rfind("plug-in " + folder.Path(c.name) + " left out: its trial ", 0), 0u) << note;
        EXPECT_NE(note.find("was killed by signal 11 (Segmentation fault)"), std::string::npos) << note;
        EXPECT_EQ(std::vector<std::string>(tried.Notes().begin() + 1, tried.Notes().end()), notes);
    }
}

// A fault that does not come again leaves no module out, not even the one
// the failed trial named: here a thread that faults 60 ms after its module
// loaded, on its first run only, while slow modules load (50 ms in all)
// and the trial stays. A warning names the modules loaded then.
TEST_F(PluginLoadingTest, AFaultThatDoesNotComeAgainLeavesNoModuleOut) {
    const zar::test::TempFolder folder("zar_once"), marks("zar_once_marks");
    fs::copy_file(Faulty("thread_crash_once_60ms"), folder.Path("A_once.so"));
    std::vector<std::string> notes;
    for (const std::string name : {"B_slow0.so", "B_slow1.so", "B_slow2.so", "B_slow3.so", "B_slow4.so"}) {
        fs::copy_file(Faulty("slow_at_load"), folder.Path(name));
        notes.push_back("plug-in " + folder.Path(name) + " left out: registers no element: not a plug-in module");
    }
    notes.insert(notes.begin(),
                 "plug-in " + folder.Path("A_once.so") + " left out: registers no element: not a plug-in module");
    fs::copy_file(kTestPlugin, folder.Path("test_elements.so"));
    ::setenv("ZAR_FAULT_MARK_FOLDER", marks.Path().c_str(), 1);
    plugins.LoadFolder(folder.Path());
    ::unsetenv("ZAR_FAULT_MARK_FOLDER");
    ASSERT_TRUE(fs::exists(marks.Path("faulted")));  // the fault came in the trial
    EXPECT_EQ(plugins.Paths(), std::vector<std::string>{folder.Path("test_elements.so")});
    ASSERT_EQ(plugins.Notes().size(), 1 + notes.size()) << plugins.Notes().front();
    const std::string& warning = plugins.Notes().front();
    EXPECT_EQ(warning.rfind("a fault of the plug-in trial was seen once and not again, so no module is left out "
                            "for it (plug-in ",
                            0),
              0u)
        << warning;
    EXPECT_NE(warning.find("killed by signal 11 (Segmentation fault)"), std::string::npos) << warning;
    EXPECT_NE(warning.find("); the modules loaded then: " + folder.Path("A_once.so") + ", " + folder.Path("B_slow0.so")),
              std::string::npos)
        << warning;
    EXPECT_EQ(std::vector<std::string>(plugins.Notes().begin() + 1, plugins.Notes().end()), notes);
}

// The trial's verdict is its own: a module that writes what might pass for
// the trial's words on every descriptor it may hold (module 1's load begun
// at 1 ns of the clock, long before the trial's process started), and a
// process that a module started and that writes them once the trial's
// process has ended, change nothing: the module that faults is named, and
// the trial ends well within its hang limit (10 s). The late words race
// zarsim's reading of the end, so that case is tried three times.
TEST_F(PluginLoadingTest, NeitherAModuleNorAProcessItStartedCanForgeTheTrialsWords) {
    for (const char* forger : {"forge_words", "forge_after_end", "forge_after_end", "forge_after_end"}) {
        const zar::test::TempFolder folder("zar_forge");
        fs::copy_file(Faulty(forger), folder.Path("A_forge.so"));
        fs::copy_file(kTestPlugin, folder.Path("test_elements.so"));
        const auto start = std::chrono::steady_clock::now();
        // Bounded from outside: a trial misled into staying for hours fails here.
        const zar::test::ZarsimRun run = zar::test::RunZarsim("list --plugins " + folder.Path(), "", "timeout 60 ");
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << forger;
        EXPECT_EQ(run.status, 0) << forger;
        EXPECT_EQ(run.errors, "zarsim: warning: plug-in " + folder.Path("A_forge.so") +
                                  " left out: its trial load in a child process was killed by signal 11 "
                                  "(Segmentation fault)\n")
            << forger;
        EXPECT_NE(run.output.find("from 1 plug-in module(s)"), std::string::npos) << forger << "\n" << run.output;
    }
}

// A folder of many modules under a deep path is tried as a whole: the list
// is no command line of the child's.
TEST_F(PluginLoadingTest, ABigFolderUnderADeepPathIsTried) {
    const zar::test::TempFolder top("zar_big");
    std::string folder = top.Path();
    while (folder.size() < 2900) folder += "/" + std::string(240, 'd');
    fs::create_directories(folder);
    const auto link = [&](int k) {
        char name[32];
        std::snprintf(name, sizeof name, "/link_%03d.so", k);
        return folder + name;
    };
    for (int k = 0; k < 800; ++k) fs::create_symlink(kTestPlugin, link(k));
    plugins.LoadFolder(folder);
    EXPECT_EQ(plugins.Paths(), std::vector<std::string>{link(0)});
    ASSERT_EQ(plugins.Notes().size(), 799u);
    EXPECT_EQ(plugins.Notes().back(), "plug-in " + link(799) + " left out: a second copy of the plug-in " + link(0) +
                                          " (the same file): its elements are registered already");
}

// Without a child to try them in, the modules load untried, and a note says why.
TEST_F(PluginLoadingTest, ModulesLoadUntriedWhenNoChildTriesThem) {
    const zar::test::TempFolder folder("zar_untried");
    fs::copy_file(kTestPlugin, folder.Path("test_elements.so"));
    const struct {
        std::string program;
        std::string note;
    } cases[] = {
        {folder.Path("no_such_program"),
         "cannot start " + folder.Path("no_such_program") + ": No such file or directory"},
        {"/bin/false", "the trial process /bin/false ended with exit status 1"},
    };
    for (const auto& c : cases) {
        PluginSet untried;
        untried.LoadFolder(folder.Path(), PluginProbe(c.program));
        EXPECT_EQ(untried.Paths(), std::vector<std::string>{folder.Path("test_elements.so")}) << c.program;
        EXPECT_EQ(untried.Notes(), std::vector<std::string>{"plug-in modules loaded untried: " + c.note});
    }
}

// A module that changes the working folder while it loads leaves the other
// modules of a folder given by a relative path loadable.
TEST_F(PluginLoadingTest, AModuleThatChangesTheWorkingFolderLeavesTheOthersLoadable) {
    const zar::test::TempFolder top("zar_chdir");
    fs::create_directory(top.Path("p1"));
    fs::copy_file(Faulty("chdir_at_load"), top.Path("p1/A_chdir.so"));
    fs::copy_file(kTestPlugin, top.Path("p1/test_elements.so"));
    const zar::test::ZarsimRun run = zar::test::RunZarsim("list --plugins p1", "", "cd '" + top.Path() + "' && ");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "zarsim: warning: plug-in " + top.Path("p1/A_chdir.so") +
                              " left out: registers no element: not a plug-in module\n");
    EXPECT_NE(run.output.find("from 1 plug-in module(s)"), std::string::npos) << run.output;
}

// The trial ends when its process does: a process that a module started
// and that holds the trial's channel and standard error does not hold the
// trial up until its patience (10 s) runs out.
TEST_F(PluginLoadingTest, AProcessThatAModuleStartedDoesNotHoldTheTrialUp) {
    const zar::test::TempFolder folder("zar_linger");
    fs::copy_file(Faulty("fork_at_load"), folder.Path("fork_at_load.so"));
    fs::copy_file(kTestPlugin, folder.Path("test_elements.so"));
    fs::copy_file(Faulty("crash_at_load"), folder.Path("zz_crash.so"));
    const auto start = std::chrono::steady_clock::now();
    plugins.LoadFolder(folder.Path());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(plugins.Paths(), std::vector<std::string>{folder.Path("test_elements.so")});
    EXPECT_EQ(plugins.Notes(),
              (std::vector<std::string>{"plug-in " + folder.Path("zz_crash.so") +
                                            " left out: its trial load in a child process was killed by signal 11 "
                                            "(Segmentation fault)",
                                        "plug-in " + folder.Path("fork_at_load.so") +
                                            " left out: registers no element: not a plug-in module"}));
}

// Under a low limit on open files the trial runs, its channel at a
// descriptor within the limit; where the limit leaves the trial no room,
// zarsim says that the modules load untried before the first one loads
// (here one that crashes it).
TEST_F(PluginLoadingTest, UnderALowLimitOnOpenFilesTheTrialRunsOrItsWarningComesFirst) {
    const zar::test::TempFolder folder("zar_limit");
    fs::copy_file(Faulty("crash_at_load"), folder.Path("crash_at_load.so"));
    fs::copy_file(kTestPlugin, folder.Path("test_elements.so"));
    const struct {
        int limit;
        bool tried;
        std::string firstError;  // its beginning
    } cases[] = {
        {128, true,
         "zarsim: warning: plug-in " + folder.Path("crash_at_load.so") +
             " left out: its trial load in a child process was killed by signal 11 (Segmentation fault)\n"},
        {5, false, "zarsim: warning: plug-in modules loaded untried: "},
    };
    for (const auto& c : cases) {
        // The limit set in a shell of its own, which then becomes zarsim (the
        // redirections of the shell around it need more descriptors), with
        // no descriptor inherited below the limit but the standard ones.
        const zar::test::ZarsimRun run = zar::test::RunZarsim(
            "list --plugins " + folder.Path(), "",
            "sh -c 'exec 3>&- 4>&-; ulimit -n " + std::to_string(c.limit) + "; exec \"$0\" \"$@\"' ");
        EXPECT_EQ(run.errors.rfind(c.firstError, 0), 0u) << c.limit << "\n" << run.errors;
        if (c.tried) {
            EXPECT_EQ(run.status, 0) << c.limit;
            EXPECT_EQ(run.errors, c.firstError);
            EXPECT_NE(run.output.find("from 1 plug-in module(s)"), std::string::npos) << run.output;
        } else {
            EXPECT_NE(run.status, 0) << c.limit;  // the module crashed zarsim
        }
    }
}

// zarsim names a module that crashes while it loads, says nothing more on
// standard error, and lists what the others register.
TEST_F(PluginLoadingTest, ZarsimListsThePluginsBesideOneThatCrashes) {
    const zar::test::TempFolder folder("zar_crash");
    fs::copy_file(Faulty("crash_at_load"), folder.Path("crash_at_load.so"));
    fs::copy_file(kTestPlugin, folder.Path("test_elements.so"));
    const zar::test::ZarsimRun run = zar::test::RunZarsim("list --plugins " + folder.Path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "zarsim: warning: plug-in " + folder.Path("crash_at_load.so") +
                              " left out: its trial load in a child process was killed by signal 11"
                              " (Segmentation fault)\n");
    EXPECT_NE(run.output.find("user\\lumped\\TEST_RES"), std::string::npos);
    EXPECT_NE(run.output.find("from 1 plug-in module(s)"), std::string::npos) << run.output;
}

TEST_F(PluginLoadingTest, MissingElementFactoryIsShownOnceAndNothingRegisters) {
    zar::platform::SetLoadFilter([](std::string_view file) { return file != "ele_fact.so"; });
    for (int load = 0; load < 2; ++load) {  // each load has fresh binding state
        zar::platform::ClearRecordedMessageBoxes();
        plugins.Load(kTestPlugin);
        EXPECT_TRUE(RegisteredNames().empty());
        plugins.UnloadAll();
        const auto boxes = zar::platform::RecordedMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "Unable to load ele_fact.dll");
        EXPECT_EQ(boxes[0].caption, "Initialization Error");
        EXPECT_EQ(boxes[0].style, 0x10u);
    }
}

// Hides the named exports of the element factory; decorated forms stay unless hidden too.
void HideExports(std::vector<std::string> hidden) {
    zar::platform::SetSymbolResolver([hidden](void* handle, const char* name) -> void* {
        for (const auto& h : hidden)
            if (h == name) return nullptr;
        return zar::platform::DefaultSymbolResolver(handle, name);
    });
}

TEST_F(PluginLoadingTest, AMissingUnusedExportIsShownOnceAtFirstBinding) {
    HideExports({"ZAR_GetSysBlockRecord"});
    plugins.Load(kTestPlugin);
    EXPECT_EQ(RegisteredNames().size(), kPluginRecords);
    const auto boxes = zar::platform::RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Initialization Error\nUnable to connect to ZAR_GetSysBlockRecord");
    EXPECT_EQ(boxes[0].caption, "DEVareve-Binding to ele_fact.dll");
}

TEST_F(PluginLoadingTest, DecoratedNamesAreTheFallback) {
    void* attach = zar::platform::DefaultSymbolResolver(LoadLibraryA("ele_fact.dll"), "ZAR_AttachEleRecord");
    ASSERT_NE(attach, nullptr);
    zar::platform::SetSymbolResolver([attach](void* handle, const char* name) -> void* {
        if (std::strcmp(name, "ZAR_AttachEleRecord") == 0) return nullptr;
        if (std::strcmp(name, "_ZAR_AttachEleRecord@4") == 0) return attach;
        return zar::platform::DefaultSymbolResolver(handle, name);
    });
    plugins.Load(kTestPlugin);
    EXPECT_EQ(RegisteredNames().size(), kPluginRecords);
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(PluginLoadingTest, AMissingAttachRebindsAndShowsOneBoxPerAttempt) {
    HideExports({"ZAR_AttachEleRecord", "_ZAR_AttachEleRecord@4"});
    plugins.Load(kTestPlugin);
    EXPECT_TRUE(RegisteredNames().empty());
    const std::vector<std::string> expected(kPluginRecords,
                                            "Initialization Error\nUnable to connect to ZAR_AttachEleRecord");
    EXPECT_EQ(BoxTexts(), expected);
}

}  // namespace
