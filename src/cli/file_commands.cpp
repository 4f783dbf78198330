#include "cli/file_commands.h"

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "files/config_file.h"
#include "model/default_secrets.h"
#include "model/defaults.h"
#include "model/describe.h"
#include "model/difference_list.h"

namespace kvx {
namespace {

// The window's message texts for a file it cannot use.
constexpr const char* kCannotOpen = "Невозможно открыть файл";
constexpr const char* kUnknownFormat = "Неизвестный формат файла";
constexpr const char* kCannotSave = "Невозможно сохранить файл";

bool Usage(const CliArgs& args, std::size_t count, const char* usage, std::ostream& err) {
    if (args.size() == count) return true;
    err << "usage: kvx3180-cli " << usage << '\n';
    return false;
}

bool Read(const std::string& path, Images& images, std::ostream& err) {
    const int result = ReadConfigFile(path, images);
    if (result == ConfigFileOk) return true;
    err << "kvx3180-cli: " << path << ": "
        << (result == ConfigFileBadChecksum ? kUnknownFormat : kCannotOpen) << '\n';
    return false;
}

std::string Hex(std::uint8_t value) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

std::string ByteName(const RawDifference& d) {
    return std::string(ImageName(d.image)) + "[" + std::to_string(d.offset) + "]";
}

std::string BitsNote(const RawDifference& d) {
    return d.mask == 0xFF ? std::string() : " (bits " + Hex(d.mask) + ")";
}

}  // namespace

int RunDefaultsCommand(const CliArgs& args, std::ostream& /*out*/, std::ostream& err) {
    if (!Usage(args, 1, "defaults FILE", err)) return CliError;
    Images images = FreshImages();
    ApplyAllDefaults(images, ReadDefaultSecrets(err));
    if (WriteConfigFile(args[0], images) != ConfigFileOk) {
        err << "kvx3180-cli: " << args[0] << ": " << kCannotSave << '\n';
        return CliError;
    }
    return CliSuccess;
}

int RunShowCommand(const CliArgs& args, std::ostream& out, std::ostream& err) {
    if (!Usage(args, 1, "show FILE", err)) return CliError;
    Images images = FreshImages();
    if (!Read(args[0], images, err)) return CliError;
    const std::vector<PageDescription> pages = DescribePages(images);
    for (const PageDescription& page : pages) {
        out << PageHeading(page.pageType, page.caption);
        for (const FieldLine& line : page.fields) {
            out << "    " << line.label << " = " << line.value << '\n';
        }
    }
    const auto raw = UncoveredDifferences(pages, images, StandardImages());
    if (!raw.empty()) {
        out << "Bytes outside the fields that differ from the standard configuration:\n";
        for (const RawDifference& d : raw) {
            out << "    " << ByteName(d) << " = " << Hex(d.a) << ", standard " << Hex(d.b)
                << BitsNote(d) << '\n';
        }
    }
    return CliSuccess;
}

int RunDiffCommand(const CliArgs& args, std::ostream& out, std::ostream& err) {
    if (!Usage(args, 2, "diff A B", err)) return CliError;
    Images a = FreshImages();
    Images b = FreshImages();
    const bool readA = Read(args[0], a, err);
    const bool readB = Read(args[1], b, err);
    if (!readA || !readB) return CliError;

    const ImagesDifference diff = DiffImages(a, b);
    out << DifferenceText(DifferenceRows(diff));
    return diff.Empty() ? CliSuccess : CliDifferent;
}

}  // namespace kvx
