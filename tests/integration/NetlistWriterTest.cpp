// The host's netlist writer: the text of elements, primitives and scopes,
// the naming of nodes in nested scopes, an extractor writing into it, its
// alias service, and the errors it reports.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ele_fact/ElementRegistry.h"
#include "platform/com_ptr.h"
#include "platform/loader.h"
#include "platform/text.h"
#include "sdk/IKElementAlias.h"
#include "sdk/IKElementRecord.h"
#include "sdk/IKExtractorInfo.h"
#include "sdk/IKExtractorService.h"
#include "sdk/IKNetExtractor.h"
#include "simulator/AliasService.h"
#include "simulator/HostNetlistItem.h"
#include "simulator/NetlistWriter.h"
#include "support/FakeParameters.h"
#include "simulator/PluginSet.h"

namespace {

using zar::host::AliasService;
using zar::host::HostNetlistItem;
using zar::host::HostNetlistParam;
using zar::host::NetlistItemText;
using zar::host::NetlistTextError;
using zar::host::NetlistWriter;

// Writes one scope of every kind of line and checks the whole text: settings as NAME=VALUE, a real
// array in brackets, each primitive as a single line, and a tabulated line as its own block. Each
// scope level indents by two blanks, and a line's points indent by two more.
TEST(NetlistWriter, WritesElementsPrimitivesAndLines) {
    NetlistWriter writer;
    const int terminals[] = {5, 6};
    const int resistorNodes[] = {1, 5};
    const double values[] = {1, 2.5};
    const int lineNodes[] = {2, 0};
    // SetExternalNodes with no scope open starts the outermost scope; its terminals 5 and 6 form
    // the SUBCKT header, and the EndSubcircuit below closes it with ENDS.
    EXPECT_EQ(writer.SetExternalNodes(2, terminals), S_OK);
    EXPECT_EQ(writer.BeginElement("TEST_RES", 2, resistorNodes), S_OK);
    EXPECT_EQ(writer.AddRealParameter("R", 50), S_OK);
    EXPECT_EQ(writer.AddIntParameter("N", 3), S_OK);
    // The two reals come out as V=[1 2.5]; R and N follow in the order they were added.
    EXPECT_EQ(writer.AddRealArrayParameter("V", values, 2), S_OK);
    EXPECT_EQ(writer.EndElement(), S_OK);
    EXPECT_EQ(writer.BeginElement("CAP", 2, lineNodes), S_OK);
    // With the alias flag and a name set, the line is written under CX, and the element's own name
    // moves to a trailing comment.
    EXPECT_EQ(writer.SetAliasFlag(1), S_OK);
    EXPECT_EQ(writer.SetAliasName("CX"), S_OK);
    EXPECT_EQ(writer.EndElement(), S_OK);
    // Primitives need no BeginElement or EndElement. Their values show 1e-9 as 1e-09, while the
    // ideal line's frequency below appears as 1000000000.
    writer.WriteResistor(1, 2, 10);
    writer.WriteInductor(2, 6, 1e-9);
    writer.WriteCapacitor(6, 0, 2e-12);
    writer.WriteShort(5, 6);
    writer.WriteIdealLine(1, 0, 50, 1.5, 1e9);
    // The tabulated line's node list {2, 0} heads TABLINE, its length is written as LEN, and each
    // AddTabulatedLinePoint adds one POINT line before ENDTABLINE.
    EXPECT_EQ(writer.BeginTabulatedLine(1, lineNodes, 0.01, 0), S_OK);
    EXPECT_EQ(writer.AddTabulatedLinePoint(1e9, 1, 2e-7, 1e-10, 0), S_OK);
    EXPECT_EQ(writer.EndTabulatedLine(), S_OK);
    EXPECT_EQ(writer.EndSubcircuit(), S_OK);
    EXPECT_EQ(writer.Text(),
              "SUBCKT 5 6\n"
              "  TEST_RES 1 5 R=50 N=3 V=[1 2.5]\n"
              "  CX 2 0  ; element CAP\n"
              "  R 1 2 10\n"
              "  L 2 6 1e-09\n"
              "  C 6 0 2e-12\n"
              "  SHORT 5 6\n"
              "  TLINE 1 0 Z=50 E=1.5 F=1000000000\n"
              "  TABLINE 2 0 LEN=0.01\n"
              "    POINT 1000000000 1 2e-07 1e-10 0\n"
              "  ENDTABLINE\n"
              "ENDS\n");
    EXPECT_TRUE(writer.Errors().empty());
}

// A nested scope writes its terminals under the enclosing element's node names. Its other nodes
// get a scope prefix: x1 for the first nested scope and x2 for the one opened inside it. Node 0
// stays 0 in every scope.
TEST(NetlistWriter, NestedScopesNameTheirTerminalsAfterTheElementNodes) {
    NetlistWriter writer;
    const int top[] = {5, 6};
    const int element[] = {1, 5};
    const int nested[] = {3, 4};
    writer.SetExternalNodes(2, top);
    writer.SetElementNodes(2, element);
    writer.SetExternalNodes(2, nested);  // 3 is node 1 above, 4 is node 5
    writer.WriteResistor(3, 1, 10);      // 1 is internal to the nested scope
    writer.WriteCapacitor(1, 4, 1e-12);
    // Node 2 is also internal to the nested scope, so it becomes the next name, x1.2.
    writer.WriteInductor(2, 0, 1e-9);
    // The element nodes here are the nested scope's own numbers 3 and 4, which that scope writes
    // as 1 and 5. So the innermost header again reads SUBCKT 1 5.
    writer.SetElementNodes(2, nested);
    writer.SetExternalNodes(2, top);  // a scope inside the nested one
    // 5 is the innermost scope's first terminal and so reads 1. Its node 1 is internal and takes
    // the second prefix, x2.1.
    writer.WriteShort(5, 1);
    writer.EndSubcircuit();
    writer.EndSubcircuit();
    // Two EndSubcircuit calls return to the top scope, whose nodes are written as given.
    writer.WriteResistor(1, 6, 1);
    writer.EndSubcircuit();
    EXPECT_EQ(writer.Text(),
              "SUBCKT 5 6\n"
              "  SUBCKT 1 5\n"
              "    R 1 x1.1 10\n"
              "    C x1.1 5 1e-12\n"
              "    L x1.2 0 1e-09\n"
              "    SUBCKT 1 5\n"
              "      SHORT 1 x2.1\n"
              "    ENDS\n"
              "  ENDS\n"
              "  R 1 6 1\n"
              "ENDS\n");
    EXPECT_TRUE(writer.Errors().empty());
}

// -1 ends an element's node list (a three-node element placed through the
// two-node form); a primitive's -1 is still no node.
TEST(NetlistWriter, AnElementsNodeListEndsAtMinusOne) {
    NetlistWriter writer;
    const int top[] = {1, 2};
    const int placed[] = {1, 2, -1};
    const int early[] = {2, -1, 7};
    const int nested[] = {1, 2, -1};
    writer.SetExternalNodes(2, top);
    EXPECT_EQ(writer.BeginElement("TEST_NLPOLY", 3, placed), S_OK);
    EXPECT_EQ(writer.EndElement(), S_OK);
    // The list {2, -1, 7} stops at the -1, so 7 is never written and the line reads ONE 2.
    EXPECT_EQ(writer.BeginElement("ONE", 3, early), S_OK);
    EXPECT_EQ(writer.EndElement(), S_OK);
    // Three element nodes whose -1 cuts them to two, so a nested scope of two terminals matches
    // them.
    EXPECT_EQ(writer.SetElementNodes(3, nested), S_OK);
    EXPECT_EQ(writer.SetExternalNodes(2, top), S_OK);
    EXPECT_EQ(writer.EndSubcircuit(), S_OK);
    // Inside a primitive, -1 is refused with E_INVALIDARG. An error comment is written in its
    // place, at the top scope's indentation, because the nested scope has already closed.
    EXPECT_EQ(writer.WriteResistor(1, -1, 1), E_INVALIDARG);
    EXPECT_EQ(writer.EndSubcircuit(), S_OK);
    EXPECT_EQ(writer.Text(),
              "SUBCKT 1 2\n"
              "  TEST_NLPOLY 1 2\n"
              "  ONE 2\n"
              "  SUBCKT 1 2\n"
              "  ENDS\n"
              "  * error: node -1 is not a node number\n"
              "ENDS\n");
    // Only the primitive's -1 counts as an error; a -1 that ends an element's node list does not.
    EXPECT_EQ(writer.Errors().size(), 1u);
}

// The extractor is given the Y of a series 10 ohm and 1 nH branch and must write that branch back
// through the writer, inside a scope mapped to the element's nodes.
TEST(NetlistWriter, AnExtractorWritesItsEquivalentIntoTheElementsNodes) {
    HMODULE math = LoadLibraryA((zar::platform::ExecutableFolder() + "/simulators/ZarMath.dll").c_str());
    ASSERT_NE(math, nullptr);
    auto getService = reinterpret_cast<GetExtractorServiceFn>(GetProcAddress(math, "GetExtractorService"));
    ASSERT_NE(getService, nullptr);
    IKNetExtractor* extractor = nullptr;
    ASSERT_EQ(getService()->CreateExtractor(1, &extractor), S_OK);
    // A series 10 ohm + 1 nH between the element's two nodes.
    const double f[] = {1e9, 2e9};
    ASSERT_EQ(extractor->SetFrequencies(2, f), S_OK);
    for (int k = 0; k < 2; ++k) {
        const double omega = 2 * 3.141592653589793 * f[k];
        // y = 1 / (R + jwL) = (R - jwL) / (R^2 + (wL)^2). At 1 GHz, wL = 6.283 and the denominator
        // is 100 + 39.48 = 139.48, giving y = 0.0717 - j0.0450.
        const double denominator = 100 + omega * omega * 1e-18;
        const KComplex y{10 / denominator, -omega * 1e-9 / denominator};
        // Row and column 0 stay empty and rows[0] is null, so the two-node matrix [y -y; -y y]
        // sits at indices 1 and 2.
        KComplex cells[3][3] = {{}, {{}, y, {-y.re, -y.im}}, {{}, {-y.re, -y.im}, y}};
        KComplex* rows[3] = {nullptr, cells[1], cells[2]};
        ASSERT_EQ(extractor->SetYMatrix(k, rows, 2), S_OK);
    }
    NetlistWriter writer;
    const int top[] = {3, 4};
    const int element[] = {1, 4};
    writer.SetExternalNodes(2, top);
    writer.SetElementNodes(2, element);
    // The written scope maps to element nodes 1 and 4. The extractor's node 3 between R and L is
    // internal and becomes x1.3.
    EXPECT_EQ(extractor->WriteNetlist(&writer, 1), S_OK);
    writer.EndSubcircuit();
    // A count of 0 means the test held the last reference.
    EXPECT_EQ(extractor->Release(), 0u);
    EXPECT_EQ(writer.Text(),
              "SUBCKT 3 4\n"
              "  SUBCKT 1 4\n"
              "    R 1 x1.3 10\n"
              "    L x1.3 4 1e-09\n"
              "  ENDS\n"
              "ENDS\n");
    EXPECT_TRUE(writer.Errors().empty());
}

// Each case performs one misuse on a fresh writer, together with the HRESULT the writer must
// answer and the one error text it must record. The name field becomes the test's parameter name.
struct MisuseCase {
    const char* name;
    HRESULT (*misuse)(NetlistWriter&);
    HRESULT answer;
    const char* error;
};

class NetlistWriterMisuseTest : public ::testing::TestWithParam<MisuseCase> {};

// The error has to appear twice: as the single entry of Errors() and as a "* error: " line in
// Text().
TEST_P(NetlistWriterMisuseTest, IsReportedInTheTextAndTheErrors) {
    NetlistWriter writer;
    EXPECT_EQ(GetParam().misuse(writer), GetParam().answer);
    ASSERT_EQ(writer.Errors().size(), 1u);
    EXPECT_EQ(writer.Errors()[0], GetParam().error);
    EXPECT_NE(writer.Text().find(std::string("* error: ") + GetParam().error), std::string::npos);
}

const int kTwo[] = {1, 2};
// The -1 here is a terminal, which SetExternalNodes refuses.
const int kNegative[] = {1, -1};

INSTANTIATE_TEST_SUITE_P(
    Misuses, NetlistWriterMisuseTest,
    ::testing::Values(
        MisuseCase{"EndWithoutScope", [](NetlistWriter& w) { return w.EndSubcircuit(); }, E_UNEXPECTED,
                   "EndSubcircuit without an open scope"},
        MisuseCase{"EndElementWithoutElement", [](NetlistWriter& w) { return w.EndElement(); }, E_UNEXPECTED,
                   "EndElement without an element"},
        MisuseCase{"ParameterOutsideAnElement", [](NetlistWriter& w) { return w.AddRealParameter("R", 1); },
                   E_UNEXPECTED, "a parameter outside an element"},
        MisuseCase{"NegativeNode", [](NetlistWriter& w) { return w.WriteResistor(1, -2, 1); }, E_INVALIDARG,
                   "node -2 is not a node number"},
        MisuseCase{"NegativeTerminal", [](NetlistWriter& w) { return w.SetExternalNodes(2, kNegative); },
                   E_INVALIDARG, "a terminal is not a node number"},
        MisuseCase{"TerminalsThatDoNotMatchTheElementNodes",
                   [](NetlistWriter& w) {
                       // The top scope is opened, one element node is set, and then a nested scope
                       // of two terminals is asked for; the counts disagree.
                       w.SetExternalNodes(2, kTwo);
                       w.SetElementNodes(1, kTwo);
                       return w.SetExternalNodes(2, kTwo);
                   },
                   E_INVALIDARG, "a scope of 2 terminals stands for 1 element nodes"},
        MisuseCase{"TerminalsTwiceInAScope",
                   [](NetlistWriter& w) {
                       // Opening a second scope right after the first, with no SetElementNodes
                       // between them, is refused.
                       w.SetExternalNodes(2, kTwo);
                       return w.SetExternalNodes(2, kTwo);
                   },
                   E_UNEXPECTED, "terminals declared inside a scope without element nodes"},
        MisuseCase{"ParameterObjects",
                   [](NetlistWriter& w) {
                       // An element is opened first so that the null parameter object is the only
                       // fault.
                       w.BeginElement("X", 2, kTwo);
                       return w.AddParameter(nullptr);
                   },
                   E_POINTER, "a parameter object is missing"},
        MisuseCase{"LinePointOutsideALine",
                   [](NetlistWriter& w) { return w.AddTabulatedLinePoint(1, 1, 1, 1, 1); }, E_UNEXPECTED,
                   "a line point outside a tabulated line"},
        MisuseCase{"ReportedError", [](NetlistWriter& w) { return w.ReportError("fit failed"); }, S_OK,
                   "fit failed"}),
    [](const ::testing::TestParamInfo<MisuseCase>& info) { return std::string(info.param.name); });

// A real parameter object R of 25 is written into the element's line as the setting R=25.
TEST(NetlistWriter, WritesParameterObjectsAsSettings) {
    zar::test::FakeParameterList list;
    auto& r = list.Add(u"R", IKParamDef::Real, {25.0});
    NetlistWriter writer;
    writer.BeginElement("RES", 2, kTwo);
    EXPECT_EQ(writer.AddParameter(&r), S_OK);
    writer.EndElement();
    EXPECT_NE(writer.Text().find("RES 1 2 R=25"), std::string::npos) << writer.Text();
}

// One word of a netlist line: a bare value, or a setting NAME=VALUE.
struct LineWord {
    bool setting = false;
    std::string name;
    std::string value;
    bool operator==(const LineWord&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const LineWord& w) {
        // Braces around every name and value make an empty or blank value visible in a failure
        // message.
        return out << (w.setting ? "{" + w.name + "}={" : "{") << w.value << "}";
    }
};
LineWord Bare(const std::string& value) { return {false, "", value}; }
LineWord Setting(const std::string& name, const std::string& value) { return {true, name, value}; }

// A netlist line read as its syntax has it: words stand between blanks; a
// double quote opens a run, up to the next one, that blanks, ';' and '=' do
// not end or split, inside which \" and \\ stand for a quote and a backslash;
// a ';' outside quotes starts a comment that runs to the end of the line; a
// word with an '=' outside quotes is a setting, named by what stands before
// it. A second such '=' or a quote left open is no line of the syntax.
std::vector<LineWord> ReadLine(const std::string& line) {
    std::vector<LineWord> words;
    LineWord word;
    bool inWord = false, quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Inside quotes, a backslash takes the next character literally. A backslash outside
        // quotes, or one that ends the line, is kept as an ordinary character.
        if (quoted && c == '\\' && i + 1 < line.size()) {
            word.value += line[++i];
        } else if (c == '"') {
            quoted = !quoted;
            // Marking a word here lets an empty pair of quotes read as one empty word, which the
            // empty text in kOneWordTexts relies on.
            inWord = true;
        } else if (quoted) {
            word.value += c;
        } else if (c == ';') {
            break;
        } else if (c == ' ') {
            // A run of blanks pushes nothing after its first blank, because inWord is already
            // false.
            if (inWord) words.push_back(word);
            word = {};
            inWord = false;
        } else if (c == '=') {
            // A second '=' is reported but reading goes on: the name becomes whatever stood
            // between the two.
            if (word.setting) ADD_FAILURE() << "a second '=' outside quotes: " << line;
            word.setting = true;
            word.name = word.value;
            word.value.clear();
            inWord = true;
        } else {
            word.value += c;
            inWord = true;
        }
    }
    if (quoted) ADD_FAILURE() << "a quote left open: " << line;
    // The last word has no blank after it, so it is pushed here.
    if (inWord) words.push_back(word);
    return words;
}

// The texts hold blanks, '=', quotes, ';', trailing and inner backslashes, an empty text and
// non-ASCII letters. Each of these must survive the writer's quoting unchanged.
const std::string kOneWordTexts[] = {"plain", "q r", "/sp ace/x.s2p", "a=b", "=", "say \"hi\"", "it's", "a;b", ";",
                                     "; a = \"b\" \\", "", "back\\slash end\\", "a\\b", "\u00fcber \u00e9t\u00e9"};
// Each text holds a line feed, carriage return, tab, DEL, or a Unicode next-line or line-separator
// character.
const std::string kUncarriedTexts[] = {"x\n#load \"other.dll\"\nVA:restemp y", "cr\r", "tab\there",
                                       "del\x7f", "next\u0085line", "line\u2028separator"};

// Element X on terminals 1 and 2 with one text parameter T of the given
// type, as the writer writes it.
struct WrittenText {
    HRESULT added;  // what AddParameter answered
    std::string text;
    std::vector<std::string> errors;
};

// Writes element X on nodes 1 and 2 with the one parameter T, and returns the writer's answer,
// text and errors.
WrittenText WriteTextParameter(int type, const std::string& text) {
    zar::test::FakeParameterList list;
    auto& parameter = list.Add(u"T", type, {});
    // The parameter holds UTF-16. Comparing the read-back words with the UTF-8 text checks the
    // conversion in both directions.
    parameter.SetText(Utf8ToUtf16(text));
    NetlistWriter writer;
    writer.BeginElement("X", 2, kTwo);
    const HRESULT added = writer.AddParameter(&parameter);
    writer.EndElement();
    return {added, writer.Text(), writer.Errors()};
}

// A text, whatever it holds, reads back as itself, one word of its line, in
// both forms: the writer's own and an item's (the form written for the other
// engine).
TEST(NetlistWriter, ATextStaysOneWordOfItsLine) {
    for (const std::string& text : kOneWordTexts) {
        const WrittenText written = WriteTextParameter(IKParamDef::String, text);
        EXPECT_EQ(written.added, S_OK);
        EXPECT_TRUE(written.errors.empty()) << text;
        ASSERT_EQ(written.text.back(), '\n');
        // The only newline is the last character, so nothing in the text broke the line.
        EXPECT_EQ(written.text.find('\n'), written.text.size() - 1) << text;
        EXPECT_EQ(ReadLine(written.text.substr(0, written.text.size() - 1)),
                  (std::vector<LineWord>{Bare("X"), Bare("1"), Bare("2"), Setting("T", text)}))
            << written.text;

        // In an item's line, the text appears as the second word, as a node and as setting S, and
        // each must read back as a single word.
        const auto item = ComPtr<IKNetlistItem>::Adopt(
            new HostNetlistItem("NAME", text, {"0", text}, {HostNetlistParam::Text("S", text)}));
        const std::string line = NetlistItemText(item.Get());
        ASSERT_EQ(line.find('\n'), line.size() - 1) << line;
        EXPECT_EQ(ReadLine(line.substr(0, line.size() - 1)),
                  (std::vector<LineWord>{Bare("NAME"), Bare(text), Bare("0"), Bare(text), Setting("S", text)}))
            << line;
    }
}

// A text that holds a line break or another control character is written
// in neither form: the writer reports it and writes no line of it.
TEST(NetlistWriter, ATextThatNoLineCanCarryIsAnError) {
    const std::string error =
        "parameter T holds a line break or another control character, which no netlist line can carry";
    for (const std::string& text : kUncarriedTexts) {
        const WrittenText written = WriteTextParameter(IKParamDef::FileName, text);
        // The text is refused with E_INVALIDARG. The error comment precedes the element line,
        // which is then written without T.
        EXPECT_EQ(written.added, E_INVALIDARG) << text;
        EXPECT_EQ(written.errors, std::vector<std::string>{error}) << text;
        EXPECT_EQ(written.text, "* error: " + error + "\nX 1 2\n");

        const auto item = ComPtr<IKNetlistItem>::Adopt(
            new HostNetlistItem("NAME", "I1", {"0"}, {HostNetlistParam::Text("T", text)}));
        // The item form throws NetlistTextError with the same message instead of returning a line.
        try {
            NetlistItemText(item.Get());
            ADD_FAILURE() << "written: " << text;
        } catch (const NetlistTextError& refused) {
            EXPECT_EQ(refused.what(), error);
        }
    }
}

// QueryInterface answers the writer's own IKNetlistWriter pointer. GetAliasService returns the
// service given to the constructor, or S_FALSE and null when none was given.
TEST(NetlistWriter, AnswersItsInterfaceAndItsAliasService) {
    AliasService aliases;
    NetlistWriter withAliases(&aliases), without;
    void* writer = nullptr;
    EXPECT_EQ(withAliases.QueryInterface(IID_IKNetlistWriter, &writer), S_OK);
    EXPECT_EQ(writer, static_cast<IKNetlistWriter*>(&withAliases));
    IKAliasService* service = nullptr;
    EXPECT_EQ(withAliases.GetAliasService(&service), S_OK);
    EXPECT_EQ(service, &aliases);
    EXPECT_EQ(without.GetAliasService(&service), S_FALSE);
    EXPECT_EQ(service, nullptr);
}

// An element of an aggregate as the alias service sees it: its record.
class RecordAlias final : public IKElementAlias {
public:
    // The record is held without AddRef; a null record stands for an element that has none.
    explicit RecordAlias(IKElementRecord* record) : m_record(record) {}
    HRESULT QueryInterface(REFIID, void** ppvObject) override {
        *ppvObject = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return StaticAddRef(); }
    ULONG Release() override { return StaticRelease(); }
    // Hands out the held record, with S_FALSE when there is none.
    HRESULT GetElementRecord(IKElementRecord** record) override {
        *record = m_record;
        return m_record ? S_OK : S_FALSE;
    }
    HRESULT GetModel(IKElectModel**) override { return S_FALSE; }
    HRESULT Reserved1(void*) override { return E_FAIL; }
    HRESULT Reserved2() override { return E_FAIL; }
    HRESULT Reserved3(void*) override { return E_FAIL; }
    HRESULT Reserved5(void*, void*) override { return E_FAIL; }
    HRESULT Reserved6(void*) override { return E_FAIL; }
    HRESULT Reserved7(void*) override { return E_FAIL; }
    HRESULT Reserved8(void*) override { return E_FAIL; }
    HRESULT Reserved9(void*, void*) override { return E_FAIL; }
    HRESULT Reserved11(void*, void*, void*) override { return E_FAIL; }
    HRESULT Reserved12(void*, void*, void*) override { return E_FAIL; }
    HRESULT Reserved13(void*, void*) override { return E_FAIL; }
    HRESULT Reserved14(void*, void*) override { return E_FAIL; }
    HRESULT Reserved15() override { return E_FAIL; }
    HRESULT Reserved16(void*, void*) override { return E_FAIL; }

private:
    // Not owned: the records come from the registry, and the aliases live only within the test.
    IKElementRecord* m_record;
};

TEST(AliasService, AnswersTheInformationOfAnElementByItsRecordsName) {
    zar::host::PluginSet plugins;
    // The plugin is loaded before the lookups, and both records are asserted found before they are
    // used.
    plugins.Load(std::string(ZAR_TEST_PLUGIN_DIR) + "/test_elements.so");
    IKElementRecord* resistor = zar::host::ElementRegistry::Instance().Find(u"TEST_RES");
    IKElementRecord* core = zar::host::ElementRegistry::Instance().Find(u"_TEST_CORE");
    ASSERT_NE(resistor, nullptr);
    ASSERT_NE(core, nullptr);

    AliasService aliases;
    // The alias is keyed by the record's name, TEST_RES. The info then answers kind 1 and the name
    // RLOAD.
    aliases.SetAlias("TEST_RES", 1, "RLOAD");
    RecordAlias resistorAlias(resistor), coreAlias(core), noRecord(nullptr);
    IKExtractorInfo* info = nullptr;
    ASSERT_EQ(aliases.GetAliasInfo(&resistorAlias, &info), S_OK);
    int kind = 0;
    const char* name = nullptr;
    EXPECT_EQ(info->GetKind(&kind), S_OK);
    EXPECT_EQ(info->GetName(&name), S_OK);
    EXPECT_EQ(kind, 1);
    EXPECT_STREQ(name, "RLOAD");
    // A record with no alias set answers S_FALSE and clears the output pointer.
    EXPECT_EQ(aliases.GetAliasInfo(&coreAlias, &info), S_FALSE);
    EXPECT_EQ(info, nullptr);
    EXPECT_EQ(aliases.GetAliasInfo(&noRecord, &info), S_FALSE);
    // A null alias or a null output pointer is refused with E_POINTER.
    EXPECT_EQ(aliases.GetAliasInfo(nullptr, &info), E_POINTER);
    EXPECT_EQ(aliases.GetAliasInfo(&resistorAlias, nullptr), E_POINTER);
}

}  // namespace
