/*
 * Turns a velmora-gt command line into either a listing of the ground-truth formats or one
 * conversion. run_command picks the command, collects its options in a map, loads a GtIo registry
 * and hands both on; the registry has to be loaded before a format is looked up, because indexes
 * and names are resolved against it. Mistakes in the command line travel as a thrown UsageError to
 * one handler that prints the usage text. Failures of the configuration, the media or the
 * conversion come back as return values and end in kFailed.
 */
#include "command_line.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>

#include "gt/gt_conversion.h"
#include "gt/gt_io.h"
#include "media_probe.h"

namespace velmora::gt_command {

namespace {

const char* const kUsage =
    "usage:\n"
    "  velmora-gt formats [--config FILE]\n"
    "  velmora-gt convert --media PATH --from FORMAT[:KIND] --in PATH\n"
    "                     --to FORMAT[:KIND] --out PATH [--config FILE]\n"
    "FORMAT is a format's index or name as `velmora-gt formats` lists it; KIND is one of\n"
    "xml-separate, xml-merged, txt-separate, txt-merged (default: the format's own kind).\n"
    "--in and --out are a folder for separate kinds and a file for merged kinds.\n"
    "The formats come from velmora.yml in the working folder, or from --config FILE.\n";

// The position in this array is the GtFileType value: it is indexed with the enum, and a found
// position is cast back to it, so both must keep the same order.
const char* const kKindNames[] = {"xml-separate", "xml-merged", "txt-separate", "txt-merged"};

// Prints each message of the registry, readers and writers on its own line.
class StreamReporter : public GtReporter {
  public:
    explicit StreamReporter(std::ostream& err) : err_(err) {}
    void show(const std::string& text) override { err_ << text << '\n'; }

  private:
    // Only a reference is kept, so the stream must outlive the reporter.
    std::ostream& err_;
};

struct UsageError {
    std::string text;
};

// "--name value" pairs after the command word.
std::map<std::string, std::string> options_of(const std::vector<std::string>& arguments,
                                              const std::vector<std::string>& allowed) {
    std::map<std::string, std::string> options;
    // Starts at 1 to skip the command word and steps over name and value together. A value is
    // taken as it stands, even when it begins with "--".
    for (std::size_t i = 1; i < arguments.size(); i += 2) {
        const std::string& name = arguments[i];
        // The name is checked before its value, so a stray last word is reported as unknown and
        // not as lacking a value.
        if (std::find(allowed.begin(), allowed.end(), name) == allowed.end()) {
            throw UsageError{"unknown option " + name};
        }
        if (i + 1 >= arguments.size()) throw UsageError{name + " needs a value"};
        // A repeated option overwrites the earlier one, so the last value counts.
        options[name] = arguments[i + 1];
    }
    return options;
}

// The returned reference points into the map, which must outlive its use.
const std::string& required(const std::map<std::string, std::string>& options,
                            const std::string& name) {
    const auto found = options.find(name);
    if (found == options.end()) throw UsageError{"missing " + name};
    return found->second;
}

// Builds the registry as the program does; false when a configuration file cannot be used.
bool load_registry(GtIo& io, const std::map<std::string, std::string>& options) {
    const auto config = options.find("--config");
    if (config != options.end()) return io.load_formats(config->second);
    // The error_code overload keeps exists() from throwing; a folder that cannot be examined
    // counts as one without the file.
    std::error_code ignored;
    if (!std::filesystem::exists("velmora.yml", ignored)) {
        // Without a default file the result is not looked at, so a missing velmora.yml is no
        // failure, unlike a --config file that does not load.
        io.load_formats("");
        return true;
    }
    return io.load_formats("velmora.yml");
}

// Tries the text as an index, then as a full registry name, then as a name without its number; the
// first match wins and -1 means none. Digits that are no valid index still get their chance as a
// name.
int find_format(const GtIo& io, const std::string& text) {
    const bool number = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    // At most three digits reach std::stoi, so it cannot overflow and throw.
    if (number && text.size() < 4) {
        const int index = std::stoi(text);
        if (io.format_at(index) != nullptr) return index;
    }
    for (std::size_t i = 0; i < io.formats.size(); ++i) {
        if (io.formats[i].name == text) return static_cast<int>(i);
    }
    // The name as written in the configuration file, without the "N. " the registry adds.
    for (std::size_t i = 0; i < io.formats.size(); ++i) {
        const std::string& name = io.formats[i].name;
        const std::size_t prefix = name.find(". ");
        // For "3. abc" the prefix is found at 1, and substr(3) leaves "abc" to compare.
        if (prefix != std::string::npos && name.substr(prefix + 2) == text) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

GtLocation location(const GtIo& io, const std::string& choice, const std::string& path) {
    std::string format_text = choice;
    std::string kind_text;
    // The whole text is tried first, so a format whose own name contains a colon can be chosen
    // without a kind.
    int format = find_format(io, choice);
    if (format < 0) {
        // Splitting at the last colon keeps earlier ones in the name: "a:b:txt-merged" gives "a:b"
        // and "txt-merged".
        const std::size_t colon = choice.rfind(':');
        if (colon != std::string::npos) {
            format_text = choice.substr(0, colon);
            kind_text = choice.substr(colon + 1);
            format = find_format(io, format_text);
        }
    }
    if (format < 0) {
        throw UsageError{"unknown format '" + format_text + "' (see velmora-gt formats)"};
    }
    const GtFormat& chosen = io.formats[format];
    GtLocation result{format, chosen.file_type, path};
    // An empty kind, as in "0:", keeps the format's own kind.
    if (!kind_text.empty()) {
        const auto* kind = std::find(std::begin(kKindNames), std::end(kKindNames), kind_text);
        if (kind == std::end(kKindNames)) throw UsageError{"unknown file kind '" + kind_text + "'"};
        // "txt-separate" is found at position 2 and so becomes the enum value 2.
        result.file_type = static_cast<GtFileType>(kind - std::begin(kKindNames));
    }
    // A fixed format still accepts a kind that is spelled out, as long as it is its own.
    if (chosen.fixed_filetype && result.file_type != chosen.file_type) {
        throw UsageError{"format '" + chosen.name + "' is kept only as " +
                         kKindNames[static_cast<int>(chosen.file_type)]};
    }
    return result;
}

int list_formats(const GtIo& io, std::ostream& out) {
    for (std::size_t i = 0; i < io.formats.size(); ++i) {
        const GtFormat& format = io.formats[i];
        // The columns are separated by tabs: index, name, kind and the comma-joined fields. The
        // index is the number find_format accepts.
        out << i << '\t' << format.name << '\t' << kKindNames[static_cast<int>(format.file_type)]
            << (format.fixed_filetype ? " (fixed)" : "") << '\t';
        for (std::size_t k = 0; k < format.data_fmt.size(); ++k) {
            out << (k > 0 ? "," : "") << format.data_fmt[k];
        }
        out << '\n';
    }
    return kSucceeded;
}

int convert(const GtIo& io, const std::map<std::string, std::string>& options, std::ostream& err) {
    // Both ends are resolved before the media is opened, so a mistyped format is reported without
    // probing a possibly large file.
    const GtLocation from = location(io, required(options, "--from"), required(options, "--in"));
    const GtLocation to = location(io, required(options, "--to"), required(options, "--out"));
    MediaFacts media;
    std::string error;
    if (!probe_media(required(options, "--media"), media, error)) {
        err << error << '\n';
        return kFailed;
    }
    return convert_gt(io, media, from, to) ? kSucceeded : kFailed;
}

}  // namespace

int run_command(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    try {
        // Tested first because arguments[0] is read below. Help that was asked for goes to `out`
        // and succeeds; an empty command line gets the same text on `err` as bad usage.
        if (arguments.empty() || arguments[0] == "--help" || arguments[0] == "help") {
            (arguments.empty() ? err : out) << kUsage;
            return arguments.empty() ? kBadUsage : kSucceeded;
        }
        const std::string& command = arguments[0];
        GtIo io(std::make_unique<StreamReporter>(err));
        if (command == "formats") {
            // Options are checked before the registry loads, so a misspelt one is reported without
            // reading a configuration.
            const auto options = options_of(arguments, {"--config"});
            if (!load_registry(io, options)) return kFailed;
            return list_formats(io, out);
        }
        if (command == "convert") {
            const auto options =
                options_of(arguments, {"--media", "--from", "--in", "--to", "--out", "--config"});
            if (!load_registry(io, options)) return kFailed;
            return convert(io, options, err);
        }
        throw UsageError{"unknown command " + command};
    } catch (const UsageError& usage) {
        err << "velmora-gt: " << usage.text << '\n' << kUsage;
        return kBadUsage;
    }
}

}  // namespace velmora::gt_command
