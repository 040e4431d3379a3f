// The chart template reader and the chart's template writer. A template holds one component a
// line: a keyword, the common part and the class part (see ComponentTemplate.cpp and each
// class's ReadTemplateParameters); the kinds without a keyword of their own write the common
// part alone. Label lines between "labelblock" and "endblock" belong to the block;
// "annotation" lines give the label read last its texts.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "chart/components/GraphBackground.h"
#include "chart/compound/CompoundDisplay.h"
#include "chart/data/Graph.h"
#include "chart/data/GraphException.h"
#include "chart/data/TemplateText.h"
#include "chart/display/DataWatcher.h"
#include "chart/display/GraphDisplay.h"
#include "chart/display/Legend.h"
#include "chart/io/GraphFactory.h"
#include "chart/text/GraphLabelBlock.h"
#include "chart/text/TextPanel.h"
#include "core/MessageBox.h"
#include "core/RegularFile.h"
#include "core/Resource.h"

namespace {

constexpr char kTemplateType[] = "GVGRAPH_TEMPLATE";
constexpr UINT kTemplateNotFound = 21602;
constexpr int kUnknownCommand = 13;
constexpr int kCommandError = 16;
constexpr std::size_t kMostKeywordBytes = 43;

enum class Keyword {
    Surface,
    Background,
    Title,
    Legend,
    Data,
    Label,
    LabelBlock,
    Annotation,
    EndBlock,
    TextPanel,
    DataWatcher,
    CompoundDisplay,
    // No word of the table: a line that starts with its common part.
    Plain
};

struct KeywordEntry {
    std::string_view word;
    Keyword keyword;
};

// Compared with case. "rect", "font" and "style" are words of the format that no reader
// ever took: they fail like any unknown word. A compound display writes "compounddisplay":
// without a keyword its line would read back as a plain box, losing the display.
constexpr KeywordEntry kKeywords[] = {
    {"surface", Keyword::Surface},
    {"background", Keyword::Background},
    {"title", Keyword::Title},
    {"legend", Keyword::Legend},
    {"data", Keyword::Data},
    {"label", Keyword::Label},
    {"labelblock", Keyword::LabelBlock},
    {"annotation", Keyword::Annotation},
    {"endblock", Keyword::EndBlock},
    {"textpanel", Keyword::TextPanel},
    {"datawatcher", Keyword::DataWatcher},
    {"compounddisplay", Keyword::CompoundDisplay},
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

// Whether the word is a whole number as the common part's first field is written.
bool IsNumber(std::string_view word)
{
    GVGTemplateFields fields(word);
    double value = 0.0;
    return fields.Real(value) && fields.Consumed() == word.size();
}

// Reads a template line by line into a chart; the state is what one line leaves for the next.
class TemplateReader {
public:
    explicit TemplateReader(GVGraph& graph) : m_graph(graph) {}

    // One line that is neither a comment nor empty. Raises the chart exception of the part
    // that cannot be read; the component of that line is then deleted, never added.
    void ReadLine(const std::string& line)
    {
        std::size_t start = 0;
        while (start < line.size() && IsBlank(line[start]))
            ++start;
        std::size_t end = start;
        while (end < line.size() && !IsBlank(line[end]))
            ++end;
        const std::string_view word(line.data() + start, end - start);
        if (word.empty() || word.size() > kMostKeywordBytes)
            ThrowGraphException(kUnknownCommand);
        const KeywordEntry* entry = nullptr;
        for (const KeywordEntry& k : kKeywords) {
            if (k.word == word)
                entry = &k;
        }
        if (entry == nullptr) {
            // A plain component, tick marks, grid lines, a compound component and an axis
            // manager write their common part without a keyword. Such a line comes back as a
            // plain component with that frame, so that the lines after it are read as well;
            // any other unknown word is still an unknown command.
            if (!IsNumber(word))
                ThrowGraphException(kUnknownCommand);
            ReadComponent(Keyword::Plain, line.c_str() + start);
            return;
        }
        const char* rest = line.c_str() + end;

        switch (entry->keyword) {
        case Keyword::Surface: return;
        case Keyword::EndBlock:
            m_openBlock = nullptr;
            m_annotated = nullptr;
            return;
        case Keyword::Annotation: ReadAnnotation(rest); return;
        default: break;
        }
        ReadComponent(entry->keyword, rest);
    }

private:
    // The component of a creating line, its common and class parts read from rest.
    void ReadComponent(Keyword keyword, const char* rest)
    {
        std::unique_ptr<GVGraphComponent> component = Create(keyword);
        if (keyword == Keyword::TextPanel || keyword == Keyword::DataWatcher)
            m_openBlock = nullptr;
        const int common = component->ReadCommonParameters(rest);
        component->ReadTemplateParameters(rest + common);
        Place(keyword, std::move(component));
    }

    static std::unique_ptr<GVGraphComponent> Create(Keyword keyword)
    {
        switch (keyword) {
        case Keyword::Background: return std::make_unique<GVGraphBackground>();
        case Keyword::Title: return std::make_unique<GVGraphTitle>();
        case Keyword::Legend: return std::make_unique<GVGraphLegend>();
        case Keyword::Data: return std::make_unique<GVGraphDisplay>();
        case Keyword::Label: return std::make_unique<GVGraphLabel>();
        case Keyword::LabelBlock: return std::make_unique<GVGraphLabelBlock>();
        // The watcher's line is its common part alone, so it reads back as the watcher it
        // was written from.
        case Keyword::DataWatcher: return std::make_unique<GVGDataWatcher>();
        // Its axes and parts as the factory makes them; its line then gives the display's styles.
        case Keyword::CompoundDisplay: return NewCompoundDisplay(0, 0);
        case Keyword::Plain: return std::make_unique<GVGraphComponent>();
        default: return std::make_unique<GVGTextPanel>();
        }
    }

    void Place(Keyword keyword, std::unique_ptr<GVGraphComponent> component)
    {
        if (keyword == Keyword::Label && m_openBlock != nullptr) {
            auto* label = static_cast<GVGraphLabel*>(component.get());
            if (m_openBlock->AddLabel(label, FALSE) != nullptr)
                m_annotated = static_cast<GVGraphLabel*>(component.release());
            return;
        }
        // The common part's units gave the component the sizes of its units already; asking
        // for them again would undo a size its class part read (the legend's symbol size).
        if (m_graph.AddComponent(component.get()) == nullptr)
            return;
        GVGraphComponent* added = component.release();
        m_annotated = nullptr;
        if (keyword == Keyword::Label || keyword == Keyword::LabelBlock)
            m_annotated = static_cast<GVGraphLabel*>(added);
        if (keyword == Keyword::LabelBlock)
            m_openBlock = static_cast<GVGraphLabelBlock*>(added);
    }

    // "annotation <id> <text>": the text is the rest of the line after the blanks that follow
    // the id, unescaped: the writer escapes line ends and leading blanks, so that a text of
    // several lines stays on its one line and comes back whole. Only the label read last
    // takes annotations.
    void ReadAnnotation(const char* rest)
    {
        if (m_annotated == nullptr)
            ThrowGraphException(kUnknownCommand);
        GVGTemplateFields fields(rest);
        int id = 0;
        if (!fields.Int(id))
            ThrowGraphException(kCommandError);
        fields.SkipBlanks();
        m_annotated->AddAnnotation(id, UnescapeTemplateText(fields.Rest()).c_str());
    }

    GVGraph& m_graph;
    GVGraphLabelBlock* m_openBlock = nullptr;
    GVGraphLabel* m_annotated = nullptr;
};

// Calls read(line) for each line of the text that is neither empty nor a "//" comment, until
// it returns false.
template <class Read> void ForEachTemplateLine(std::string_view text, Read read)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        // A line is read whole, however long: cut at a fixed length, its rest would be read
        // as a line of its own (an annotation losing its tail, the rest an unknown command).
        // CR, LF and CR LF all end a line, so a template edited on any system reads the same.
        std::size_t end = pos;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        const std::string_view line = text.substr(pos, end - pos);
        pos = end;
        if (pos < text.size() && text[pos] == '\r') {
            ++pos;
            if (pos < text.size() && text[pos] == '\n')
                ++pos;
        } else if (pos < text.size() && text[pos] == '\n') {
            ++pos;
        }
        if (line.empty() || line.starts_with("//"))
            continue;
        if (!read(line))
            return;
    }
}

}  // namespace

void GVGraph::LoadTemplate(LPCSTR name)
{
    if (name == nullptr || *name == '\0') {
        AfxMessageBox(kTemplateNotFound, MB_ICONERROR);
        return;
    }
    const std::span<const unsigned char> resource = netglass::FindResourceData(kTemplateType, name);
    if (!resource.empty()) {
        LoadTemplateText(std::string_view(reinterpret_cast<const char*>(resource.data()), resource.size()));
        return;
    }
    if (const auto text = netglass::ReadRegularFile(name, kMostTemplateBytes)) {
        LoadTemplateText(std::string_view(reinterpret_cast<const char*>(text->data()), text->size()));
        return;
    }
    // A file too large is no template the reader takes, as one that is missing.
    AfxMessageBox(kTemplateNotFound, MB_ICONERROR);
}

void GVGraph::LoadTemplateText(std::string_view text)
{
    std::size_t lines = 0;
    ForEachTemplateLine(text, [&](std::string_view) { return ++lines <= kMostTemplateLines; });
    if (lines > kMostTemplateLines) {
        AfxMessageBox(kTemplateNotFound, MB_ICONERROR);
        return;
    }
    TemplateReader reader(*this);
    ForEachTemplateLine(text, [&](std::string_view view) {
        const std::string line(view);
        try {
            reader.ReadLine(line);
        } catch (GVGraphException* e) {
            CExceptionGuard guard(e);
            // An unknown word goes to the chart's hook first, and is reported like every other
            // error after it, so that a typo does not end the read unnoticed.
            if (e->m_code == kUnknownCommand)
                OnUnknownTemplateCommand(line.c_str());
            e->Report();
            ShowTemplateError(line.c_str());
            return false;
        }
        return true;
    });
}

void GVGraph::WriteTemplate(CFile* file)
{
    for (POSITION pos = m_components.GetHeadPosition(); pos != nullptr;)
        static_cast<GVGraphComponent*>(m_components.GetNext(pos))->WriteTemplate(file);
}
