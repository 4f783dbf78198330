// SPDX-License-Identifier: GPL-3.0-or-later
// The manual page and the bash completion of kvx3180-cli agree with what its --help says: every
// command and option it lists is in both, and the exit codes mean the same.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "child_process.h"

namespace kvx {
namespace {

const std::string kSource = KVX_SOURCE_DIR;

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The page as a reader sees its words: roff's escaped minus signs as "-", font changes and
// quotes gone, runs of blanks as one space.
std::string Plain(std::string roff) {
    roff = std::regex_replace(roff, std::regex(R"(\\-)"), "-");
    roff = std::regex_replace(roff, std::regex(R"(\\f[BIRP])"), "");
    roff = std::regex_replace(roff, std::regex("\""), "");
    return roff;
}

// The lines of one section (".SH NAME" to the next ".SH").
std::string Section(const std::string& roff, const std::string& name) {
    const std::size_t start = roff.find(".SH " + name + "\n");
    if (start == std::string::npos) return {};
    const std::size_t end = roff.find("\n.SH ", start + 1);
    return roff.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string OneLine(std::string text) {
    text = std::regex_replace(text, std::regex(R"(\s+)"), " ");
    const std::size_t first = text.find_first_not_of(' ');
    const std::size_t last = text.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

struct Help {
    std::set<std::string> commands;
    std::set<std::string> options;
    std::map<int, std::string> exitCodes;  // code -> what it means, on one line
};

Help ParseHelp(const std::string& help) {
    Help parsed;
    std::istringstream in(help);
    std::string part;
    int code = -1;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] != ' ') {
            part = line;
            continue;
        }
        std::smatch m;
        if (part == "Commands:" && std::regex_search(line, m, std::regex(R"(^  ([a-z]+))"))) {
            parsed.commands.insert(m[1]);
        } else if (part == "Options:" && std::regex_search(line, m, std::regex(R"(^  (-.*?)  )"))) {
            const std::string head = m[1];
            static const std::regex name(R"(--?[a-z-]+)");
            for (std::sregex_iterator i(head.begin(), head.end(), name), end; i != end; ++i)
                parsed.options.insert(i->str());
        } else if (part == "Exit status:" &&
                   std::regex_search(line, m, std::regex(R"(^  (\d)  (.*))"))) {
            code = std::stoi(m[1]);
            parsed.exitCodes[code] = m[2];
        } else if (part == "Exit status:" && code >= 0) {
            parsed.exitCodes[code] += " " + line;
        }
    }
    for (auto& [c, text] : parsed.exitCodes) text = OneLine(text);
    return parsed;
}

// ".TP", the code, then its meaning up to the next ".TP".
std::map<int, std::string> ManExitCodes(const std::string& section) {
    std::map<int, std::string> codes;
    std::istringstream in(section);
    int code = -1;
    for (std::string line; std::getline(in, line);) {
        if (line == ".TP") {
            code = -1;
        } else if (code < 0 && std::regex_match(line, std::regex(R"(\d)"))) {
            code = std::stoi(line);
            codes[code];
        } else if (code >= 0) {
            codes[code] += " " + line;
        }
    }
    for (auto& [c, text] : codes) text = OneLine(text);
    return codes;
}

bool HasWord(const std::string& text, const std::string& word) {
    return std::regex_search(text, std::regex("(^|[^-a-z])" + word + "($|[^-a-z])"));
}

TEST(DocumentationTest, ManPageAndCompletionAgreeWithTheHelp) {
    const std::string cli = test::BuiltProgram("kvx3180-cli");
    if (cli.empty()) GTEST_SKIP() << "kvx3180-cli not built";
    test::ChildOptions options;
    options.argv = {cli, "--help"};
    const test::ChildRun run = test::RunChild(options);
    ASSERT_EQ(run.failure, "");
    ASSERT_EQ(run.code, 0);
    const Help help = ParseHelp(run.out);
    ASSERT_GE(help.commands.size(), 9u) << run.out;
    ASSERT_TRUE(help.options.count("--no-backup")) << run.out;
    ASSERT_EQ(help.exitCodes.size(), 3u) << run.out;

    const std::string man = Plain(ReadText(kSource + "/data/man/kvx3180-cli.1.in"));
    const std::string completion = ReadText(kSource + "/data/completion/kvx3180-cli");
    ASSERT_FALSE(man.empty());
    ASSERT_FALSE(completion.empty());
    std::smatch listed;
    ASSERT_TRUE(std::regex_search(completion, listed, std::regex(R"(commands="([^"]*)\")")));
    const std::string completedCommands = listed[1];
    for (const std::string& command : help.commands) {
        SCOPED_TRACE(command);
        EXPECT_TRUE(HasWord(Section(man, "SYNOPSIS"), command));
        EXPECT_TRUE(HasWord(Section(man, "COMMANDS"), command));
        EXPECT_TRUE(HasWord(completedCommands, command));
    }
    for (const std::string& option : help.options) {
        SCOPED_TRACE(option);
        EXPECT_TRUE(HasWord(Section(man, "OPTIONS"), option));
        EXPECT_TRUE(HasWord(completion, option));
    }
    EXPECT_EQ(ManExitCodes(Section(man, "EXIT STATUS")), help.exitCodes);
}

// `make deb` builds with JOBS jobs like the other targets, not with every core of a shared
// machine: make shows the commands it would run without running them.
TEST(DocumentationTest, MakeDebHonoursJobs) {
    test::ChildOptions options;
    options.argv = {"/usr/bin/make", "-n", "-C", kSource, "deb", "JOBS=3"};
    const test::ChildRun run = test::RunChild(options);
    ASSERT_EQ(run.failure, "");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("JOBS=3 bash packaging/build-deb.sh"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace kvx
