// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_options.h"

#include "model/text_catalogue.h"

namespace kvx {

// Scans from index 1, past the program name, and returns at the first bad argument with error set
// and whatever was parsed before it.
WindowOptions ParseWindowOptions(const QStringList& arguments) {
    WindowOptions options;
    bool optionsEnded = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        // Skipped even after "--": an empty argument is never taken as the file.
        if (a.isEmpty()) {
            continue;  // an empty field code of a launcher, not a file
        } else if (!optionsEnded && a == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && a == QLatin1String("--data-dir")) {
            options.dataFolder = true;
        } else if (!optionsEnded && a == QLatin1String("--lang")) {
            // A missing value or one ParseLanguage refuses is an error; for ["prog", "--lang"], i
            // + 1 equals size, so language stays empty.
            options.language = i + 1 < arguments.size()
                                   ? ParseLanguage(arguments.at(i + 1).toStdString())
                                   : std::nullopt;
            if (!options.language) {
                options.error = QString::fromStdString(Tr("--lang needs ru or en"));
                return options;
            }
            // Steps past the language value just read, so it is not parsed again as a file.
            ++i;
        } else if (!optionsEnded && a == QLatin1String("--screenshot-dir")) {
            if (i + 1 >= arguments.size()) {
                options.error = QString::fromStdString(Tr("--screenshot-dir needs a folder"));
                return options;
            }
            // ++i consumes the next argument as the folder, as given, even when it starts with
            // "-".
            options.screenshotDir = arguments.at(++i);
        } else if (!optionsEnded && a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            options.error = QString::fromStdString(Tr("unknown option %1", {a.toStdString()}));
            return options;
        } else if (options.file.isEmpty()) {
            options.file = a;
        } else {
            options.error = QString::fromStdString(
                Tr("one configuration file at most, not also %1", {a.toStdString()}));
            return options;
        }
    }
    return options;
}

QStringList RestartArguments(const WindowOptions& options) {
    QStringList arguments;
    // Only --data-dir is carried over; every other option is dropped.
    if (options.dataFolder) arguments << QStringLiteral("--data-dir");
    return arguments;
}

QString WindowUsage() {
    // Goes through Tr, as the error texts do.
    return QString::fromStdString(
        Tr("usage: kvx3180-programmer [--lang ru|en] [--data-dir] [FILE.cnt]"));
}

}  // namespace kvx
