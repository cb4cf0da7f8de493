// Every include of the system's code points down its layers: app over the document (player/
// and device/) and its panes, those over res/ and platform/; platform/ knows nothing above
// it. The document and its panes call each other, the one pair allowed both ways. The build
// refuses most upward includes already (each library sees only the folders it links); this
// reads the sources themselves, so that an arrow inside one library (the panes reaching the
// device tools) or a new include root is caught too.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kPlatform{"platform/system", "platform/waveout", "platform/framework",
                                         "platform/desktop"};

std::vector<std::string> with(std::vector<std::string> folders, const std::vector<std::string>& more)
{
    folders.insert(folders.end(), more.begin(), more.end());
    return folders;
}

// Each folder of the system's code and the other folders it may include from.
const std::map<std::string, std::vector<std::string>> kMayInclude{
    {"platform/system", {}},
    {"platform/waveout", {}},
    {"platform/desktop", {}},
    {"platform/framework", {"platform/system"}},
    // Data, written in the framework's resource types.
    {"res", {"platform/framework"}},
    // The document's operations, in two folders of one class.
    {"player", with(kPlatform, {"res", "device", "panes"})},
    {"device", with(kPlatform, {"res", "player", "panes"})},
    {"panes", with(kPlatform, {"res", "player"})},
    {"app", with(kPlatform, {"res", "player", "device", "panes"})},
};

// The folder an include names from the top ("platform/waveout/waveout.h": platform/waveout),
// or empty for one of no folder of the tree (a Qt or system header, or one beside the file).
std::string folderOf(const std::string& include)
{
    const std::vector<std::string> topFolders{"app", "player", "panes", "device", "res", "tests", "bench", "dist"};
    const std::size_t slash = include.find('/');
    if (slash == std::string::npos)
        return {};
    const std::string top = include.substr(0, slash);
    if (top == "platform") {
        const std::size_t second = include.find('/', slash + 1);
        return second == std::string::npos ? top : include.substr(0, second);
    }
    for (const std::string& folder : topFolders)
        if (top == folder)
            return top;
    return {};
}

// "file -> include" for every include of a folder that its folder may not use.
std::vector<std::string> forbiddenArrows(const fs::path& root)
{
    static const std::regex includeLine(R"(^\s*#\s*include\s*[<"]([^">]+)[">])");
    std::vector<std::string> arrows;
    for (const auto& [folder, allowed] : kMayInclude) {
        if (!fs::is_directory(root / folder))
            continue;
        const std::set<std::string> may(allowed.begin(), allowed.end());
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp"))
                continue;
            std::ifstream in(entry.path());
            std::string line;
            std::smatch match;
            while (std::getline(in, line)) {
                if (!std::regex_search(line, match, includeLine))
                    continue;
                const std::string target = folderOf(match[1]);
                if (!target.empty() && target != folder && !may.contains(target))
                    arrows.push_back(fs::relative(entry.path(), root).string() + " -> " + match[1].str());
            }
        }
    }
    return arrows;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += "  " + line + "\n";
    return text;
}

TEST(IncludeGraph, TheSourcesHaveNoArrowTheLayersForbid)
{
    const fs::path root(TARVELO_SOURCE_DIR);
    // Read from the real tree: every folder of the table is there, so none is skipped unseen.
    for (const auto& [folder, allowed] : kMayInclude)
        ASSERT_TRUE(fs::is_directory(root / folder)) << folder;
    const std::vector<std::string> arrows = forbiddenArrows(root);
    EXPECT_TRUE(arrows.empty()) << "includes against the layers:\n" << joined(arrows);
}

// A tree of one file with one include, read the same way.
struct ArrowCase {
    const char* file;
    const char* line;
    bool forbidden;
};

TEST(IncludeGraph, ReadsEachArrowAsTheLayersSay)
{
    const ArrowCase cases[] = {
        {"platform/system/paths.cpp", R"(#include "player/tarvelo_doc.h")", true},
        {"platform/framework/menu.cpp", "#include <app/main_frame.h>", true},
        {"platform/waveout/session.cpp", R"(#include "platform/system/paths.h")", true},
        {"platform/framework/frame.cpp", R"(#include "platform/system/paths.h")", false},
        {"res/menus.cpp", R"(#include "panes/tarvelo_view.h")", true},
        {"res/menus.cpp", R"(  #  include "platform/framework/resource_types.h")", false},
        {"panes/dir_tree.cpp", R"(#include "device/info_dlg.h")", true},
        {"panes/dir_tree.cpp", R"(#include "player/tarvelo_doc.h")", false},
        {"player/transport.cpp", R"(#include "panes/audio_controls.h")", false},
        {"player/transport.cpp", R"(#include "app/main_frame.h")", true},
        {"device/tone_test.cpp", R"(#include "tests/support/test_device.h")", true},
        {"app/main_frame.cpp", R"(#include "panes/dir_tree.h")", false},
        {"app/main_frame.cpp", R"(#include "wnd.h")", false},
        {"app/main_frame.cpp", "#include <QString>", false},
    };
    for (const ArrowCase& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.line);
        const fs::path root = fs::temp_directory_path() / ("include_graph_case_" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories((root / c.file).parent_path());
        std::ofstream(root / c.file) << "// one include\n" << c.line << "\n";
        const std::vector<std::string> arrows = forbiddenArrows(root);
        EXPECT_EQ(!arrows.empty(), c.forbidden) << joined(arrows);
        fs::remove_all(root);
    }
}

}  // namespace
