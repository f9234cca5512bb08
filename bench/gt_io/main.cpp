// Ground-truth load and save throughput against bare baselines measured in the same run:
// a merged text file of 1,000,000 boxes (100,000 frames x 10), a merged text file of one frame
// with 200,000 boxes, and 10,000 separate VOC XML files of 10 boxes. Prints "RESULT name=value"
// lines; ratios are our time / baseline time.
//
// Baselines: text load, std::getline with strtol/strtod over every field; XML load, reading
// each file whole and a bare RapidXML parse; saves, writing the same bytes with one buffered
// write per file and the same flush to disk our writer does (one fsync for the single text
// file, one syncfs for the folder of XML files), so the ratio shows what formatting and the
// replace-when-complete handling cost. Each figure is the best of kRounds runs, ours and the
// baseline taking turns; every text load starts from freshly reset frames, as GT Load does.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "gt/frame_file_name.h"
#include "gt/gt_io.h"
#include "gt/staged_files.h"

namespace {

namespace fs = std::filesystem;
using velmora::GtIo;
using velmora::GtSequence;
using velmora::MediaKind;

constexpr int kTextFrames = 100'000;
constexpr int kXmlFrames = 10'000;
constexpr int kBoxesPerFrame = 10;
constexpr int kBigFrameBoxes = 200'000;
constexpr int kRounds = 5;

// Messages go to stderr, leaving stdout to the summaries and RESULT lines.
class QuietReporter : public velmora::GtReporter {
  public:
    void show(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
};

double seconds_of(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Best of kRounds, ours and the baseline taking turns so that drifts hit both alike.
std::pair<double, double> best_times(const std::function<void()>& ours,
                                     const std::function<void()>& baseline) {
    double best_ours = 1e30;
    double best_baseline = 1e30;
    for (int round = 0; round < kRounds; ++round) {
        // The two minima are kept apart, so the best times may come from different rounds.
        best_baseline = std::min(best_baseline, seconds_of(baseline));
        best_ours = std::min(best_ours, seconds_of(ours));
    }
    return {best_ours, best_baseline};
}

// ru_maxrss is the highest resident size since the process started, in kilobytes on Linux, hence
// the division by 1024. It never falls, so the place of the call decides which stages it covers.
double peak_rss_mb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

void print(const char* name, double value) {
    std::printf("RESULT %s=%.3f\n", name, value);
}

// Writes the bytes in a single call and, when asked, flushes them to disk. A short write counts as
// failure.
bool write_with_one_call(const std::string& path, const std::string& bytes, bool flush) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool written = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    if (flush) written = written && ::fsync(fd) == 0;
    // close comes first in the condition, so the descriptor is released even when the write or
    // flush failed.
    return ::close(fd) == 0 && written;
}

// syncfs flushes the whole file system holding the folder, so one call covers all files written
// before it.
void sync_folder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::syncfs(fd);
        ::close(fd);
    }
}

// ---- text: fn, id, classid, ncx, ncy, nw, nh (a tracking variant of the YOLO layout)

void generate_text(const std::string& path) {
    // The fixed seed repeats the same number sequence in each run.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0.05, 0.95);
    std::ofstream out(path, std::ios::binary);
    // Three integers and four %g numbers of at most 13 characters each fit well within 160.
    char line[160];
    for (int frame = 0; frame < kTextFrames; ++frame) {
        for (int box = 0; box < kBoxesPerFrame; ++box) {
            // Centres lie between 0.05 and 0.95 and sizes between 0.005 and 0.095. Half a size is
            // at most 0.0475, so no box crosses the picture's edge.
            const int length =
                std::snprintf(line, sizeof line, "%d,%d,%d,%g,%g,%g,%g\n", frame, box, box % 80,
                              unit(random), unit(random), unit(random) * 0.1, unit(random) * 0.1);
            out.write(line, length);
        }
    }
}

// Reads every field of every line; returns a checksum so nothing is optimised away.
double baseline_text_load(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    double sum = 0;
    while (std::getline(in, line)) {
        // `p` walks through the line's own buffer, and each conversion sets `end` to the first
        // character it did not use.
        const char* p = line.c_str();
        char* end = nullptr;
        // The first three fields are integers and the other four are fractions, which together
        // make the seven fields of the layout.
        for (int field = 0; field < 3; ++field) {
            sum += std::strtol(p, &end, 10);
            // Steps over a comma but stays put at the end of the line, so `p` never passes the
            // terminator.
            p = *end == ',' ? end + 1 : end;
        }
        for (int field = 0; field < 4; ++field) {
            sum += std::strtod(p, &end);
            p = *end == ',' ? end + 1 : end;
        }
    }
    return sum;
}

// ---- XML: separate VOC files with the built-in "pascal voc" fields

std::string xml_file(std::mt19937& random, int frame) {
    std::uniform_int_distribution<int> coordinate(0, 1000);
    static const char* const kNames[] = {"person", "car", "dog", "bicycle", "bus"};
    // Tabs, field order and fixed values must match what save_xml_separate writes for this format,
    // because main compares the first file with the writer's output byte for byte.
    std::string text =
        "<annotation>\n\t<folder>clips</folder>\n\t<filename>clip.avi</filename>\n"
        "\t<path>/data/clips/clip.avi</path>\n\t<source>\n"
        "\t\t<database>Unknown</database>\n\t</source>\n\t<size>\n"
        "\t\t<width>1280</width>\n\t\t<height>720</height>\n\t\t<depth>3</depth>\n"
        "\t</size>\n\t<segmented>0</segmented>\n";
    // One object takes roughly 230 characters, so 512 leaves ample room.
    char object[512];
    for (int box = 0; box < kBoxesPerFrame; ++box) {
        // Every box fits the 1280x720 picture: box 9 reaches at most 1000 + 29 = 1029 across and
        // 599 + 39 = 638 down.
        const int x = coordinate(random);
        const int y = coordinate(random) % 600;
        std::snprintf(object, sizeof object,
                      "\t<object>\n\t\t<name>%s</name>\n\t\t<pose>Unspecified</pose>\n"
                      "\t\t<truncated>0</truncated>\n\t\t<difficult>%d</difficult>\n"
                      "\t\t<bndbox>\n\t\t\t<xmin>%d</xmin>\n\t\t\t<ymin>%d</ymin>\n"
                      "\t\t\t<xmax>%d</xmax>\n\t\t\t<ymax>%d</ymax>\n\t\t</bndbox>\n\t</object>\n",
                      kNames[(frame + box) % 5], box % 2, x, y, x + 20 + box, y + 30 + box);
        text += object;
    }
    return text + "</annotation>\n";
}

// Builds all paths ahead of the rounds, which keeps name formatting out of the measured time. The
// folder must end in a slash.
std::vector<std::string> xml_paths(const std::string& folder) {
    std::vector<std::string> paths;
    for (int frame = 0; frame < kXmlFrames; ++frame) {
        paths.push_back(folder + velmora::frame_file_name(MediaKind::Video, frame, {},
                                                          velmora::GtFileType::XmlSeparate));
    }
    return paths;
}

// Reuses one buffer for all files and counts the documents with a root node. Returning the count
// gives the parse a visible result.
std::size_t baseline_xml_load(const std::vector<std::string>& paths) {
    std::size_t nodes = 0;
    std::vector<char> buffer;
    for (const std::string& path : paths) {
        std::ifstream in(path, std::ios::binary);
        in.seekg(0, std::ios::end);
        // Seeking to the end gives the file's size; the extra byte is for the terminator that
        // RapidXML needs.
        buffer.resize(static_cast<std::size_t>(in.tellg()) + 1);
        in.seekg(0);
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size() - 1));
        buffer.back() = '\0';
        // RapidXML parses in place and its nodes point into the buffer, so the document is used up
        // before the next file overwrites that memory.
        rapidxml::xml_document<> document;
        document.parse<0>(buffer.data());
        nodes += document.first_node() != nullptr;
    }
    return nodes;
}

}  // namespace

// Later stages use the results of earlier ones: the saves write the frames that the loads filled,
// and the baselines write text prepared before their rounds. Failures are gathered in flags and
// tested once, before any result is printed.
int main() {
    const fs::path root =
        fs::temp_directory_path() / ("velmora-bench-gt-" + std::to_string(getpid()));
    fs::create_directories(root / "xml_in");
    fs::create_directories(root / "xml_out");
    fs::create_directories(root / "xml_base");

    GtIo io(std::make_unique<QuietReporter>());
    io.load_formats("");  // the built-ins: 0 "pascal voc"
    velmora::GtFormat tracking;
    tracking.data_fmt = {"fn", "id", "classid", "ncx", "ncy", "nw", "nh"};
    tracking.classes = velmora::coco_classes_set();
    // Has to run before push_back, which stores a copy: changes made to `tracking` afterwards
    // would not reach the registry.
    velmora::derive_format_flags(tracking);
    io.formats.push_back(tracking);
    // The added format gets index 2 because the built-ins take 0 and 1; another number of
    // built-ins would shift it.
    const int text_format = 2;
    const int voc_format = 0;

    // Text load.
    const std::string text_path = (root / "boxes.txt").string();
    generate_text(text_path);
    GtSequence sequence;
    // One entry for each frame number in the file, 0 to 99,999, is made before loading.
    sequence.resize(kTextFrames);
    int text_result = 0;
    double checksum = 0;
    {
        std::ifstream in(text_path, std::ios::binary);
        text_result = io.load_text_merged(in, text_format, MediaKind::Video, {}, sequence);
    }
    // Taken after a single load, because the saved text and the XML stages would raise the peak
    // and hide what loading needs.
    const double peak_mb = peak_rss_mb();
    // Every round loads into freshly reset frames, as GT Load does.
    const auto [text_load, text_load_base] = best_times(
        [&] {
            for (velmora::FrameGt& frame : sequence.frames)
                frame.reset();
            std::ifstream in(text_path, std::ios::binary);
            // A result of 0 means success, and |= keeps a failure of one round from being
            // overwritten by a later one.
            text_result |= io.load_text_merged(in, text_format, MediaKind::Video, {}, sequence);
        },
        [&] { checksum += baseline_text_load(text_path); });
    // Counts what the last round loaded; the check at the end expects exactly 1,000,000.
    int boxes = 0;
    for (const velmora::FrameGt& frame : sequence.frames)
        boxes += frame.count();

    // Text save.
    const std::string saved_path = (root / "saved.txt").string();
    std::string saved;
    // Formats the text once outside the measurement, so the baseline has the same bytes to write
    // without the cost of making them.
    io.save_text_merged(velmora::append_to(saved), text_format, MediaKind::Video, {}, sequence);
    bool saved_ok = true;
    const auto [text_save, text_save_base] = best_times(
        [&] {
            // Each round stages and commits anew, so the measured time covers formatting, writing
            // and replacing the file from the round before.
            velmora::StagedFiles files;
            saved_ok &= files.add(saved_path, [&](const velmora::TextSink& sink) {
                return io.save_text_merged(sink, text_format, MediaKind::Video, {}, sequence) == 0;
            });
            // &= does not short-circuit, so commit is called even when add has failed.
            saved_ok &= files.commit();
        },
        [&] { saved_ok &= write_with_one_call((root / "base.txt").string(), saved, true); });
    // The boxes have been counted and saved, so they are dropped before the next large stage.
    sequence.clear();

    // Text save of one frame holding many boxes: its text alone passes the writer's pieces.
    GtSequence big_frame;
    big_frame.resize(1);
    {
        std::mt19937 boxes_random(5);
        std::uniform_int_distribution<int> coordinate(0, 1800);
        velmora::FrameGt& frame = big_frame[0];
        // The format stores positions and sizes as fractions, so the frame needs a picture size to
        // relate them to.
        frame.width = 1920;
        frame.height = 1080;
        frame.reserve(kBigFrameBoxes);
        for (int box = 0; box < kBigFrameBoxes; ++box) {
            // Boxes stay inside 1920x1080: at most 1800 + 69 = 1869 across and 999 + 69 = 1068
            // down.
            const int x = coordinate(boxes_random);
            const int y = coordinate(boxes_random) % 1000;
            frame.append_box(box, 0, -1, {x, y, 20 + box % 50, 30 + box % 40}, "person");
        }
    }
    const std::string big_path = (root / "big_frame.txt").string();
    std::string big_saved;
    // Gives the baseline its bytes, as in the text save above; its result is checked at the end
    // with the others.
    const int big_result = io.save_text_merged(velmora::append_to(big_saved), text_format,
                                               MediaKind::Video, {}, big_frame);
    const auto [big_save, big_save_base] = best_times(
        [&] {
            velmora::StagedFiles files;
            saved_ok &= files.add(big_path, [&](const velmora::TextSink& sink) {
                return io.save_text_merged(sink, text_format, MediaKind::Video, {}, big_frame) == 0;
            });
            saved_ok &= files.commit();
        },
        [&] {
            saved_ok &= write_with_one_call((root / "big_base.txt").string(), big_saved, true);
        });
    big_frame.clear();

    // XML load.
    std::mt19937 random(11);
    const std::vector<std::string> in_paths = xml_paths((root / "xml_in/").string());
    for (int frame = 0; frame < kXmlFrames; ++frame) {
        // The generator is shared by all files, so the writing order determines their contents. No
        // flush is needed for input files.
        write_with_one_call(in_paths[frame], xml_file(random, frame), false);
    }
    GtSequence xml_sequence;
    xml_sequence.resize(kXmlFrames);
    int xml_result = 0;
    std::size_t parsed = 0;
    const auto [xml_load, xml_load_base] = best_times(
        [&] {
            for (int frame = 0; frame < kXmlFrames; ++frame) {
                std::ifstream in(in_paths[frame], std::ios::binary);
                // After the last round these frames hold the boxes that the XML save writes.
                xml_result |= io.load_xml_separate(in, voc_format, xml_sequence[frame]);
            }
        },
        [&] { parsed += baseline_xml_load(in_paths); });

    // XML save.
    const std::vector<std::string> out_paths = xml_paths((root / "xml_out/").string());
    const std::vector<std::string> base_paths = xml_paths((root / "xml_base/").string());
    // Holds each file's finished text, so the baseline only writes while our side formats again in
    // every round.
    std::vector<std::string> contents(kXmlFrames);
    for (int frame = 0; frame < kXmlFrames; ++frame) {
        io.save_xml_separate(contents[frame], voc_format, frame, xml_sequence[frame], "clips",
                             "clip.avi", "/data/clips/clip.avi");
    }
    const auto [xml_save, xml_save_base] = best_times(
        [&] {
            velmora::StagedFiles files;
            std::string content;
            for (int frame = 0; frame < kXmlFrames; ++frame) {
                content.clear();
                // && stages a file only when its formatting succeeded, and one failure leaves
                // saved_ok false for good.
                saved_ok &=
                    io.save_xml_separate(content, voc_format, frame, xml_sequence[frame], "clips",
                                         "clip.avi", "/data/clips/clip.avi") == 0 &&
                    files.add(out_paths[frame], content);
            }
            // One commit after the loop covers all 10,000 files, which corresponds to the
            // baseline's single sync_folder call.
            saved_ok &= files.commit();
        },
        [&] {
            for (int frame = 0; frame < kXmlFrames; ++frame) {
                // Files are not flushed one by one here; the sync after the loop does that for all
                // of them.
                saved_ok &= write_with_one_call(base_paths[frame], contents[frame], false);
            }
            sync_folder((root / "xml_base").string());
        });
    // The writer reproduces the generated files, so both sides handle the same bytes.
    std::ifstream first_in(in_paths.front(), std::ios::binary);
    const std::string first_file((std::istreambuf_iterator<char>(first_in)),
                                 std::istreambuf_iterator<char>());
    // Only the first file is compared, standing for the others, which come from the same generator
    // and writer.
    const bool same_bytes = first_file == contents.front();

    std::error_code ignored;
    // Runs before the check, so a failed run cleans up as well. The error_code overload keeps a
    // cleanup problem from throwing and losing the results.
    fs::remove_all(root, ignored);
    // The nonzero `parsed` and `checksum` show that the baselines really read something; without
    // that, a ratio would mean nothing.
    if (text_result != 0 || xml_result != 0 || big_result != 0 || !saved_ok ||
        boxes != kTextFrames * kBoxesPerFrame || parsed == 0 || checksum == 0 || !same_bytes) {
        std::fprintf(stderr, "benchmark run failed (%d boxes loaded)\n", boxes);
        return 1;
    }
    // Times are kept in seconds, so 1e3 turns them into milliseconds.
    std::printf(
        "text: %d boxes, load %.0f ms (baseline %.0f ms), save %.0f ms (baseline %.0f ms)\n", boxes,
        text_load * 1e3, text_load_base * 1e3, text_save * 1e3, text_save_base * 1e3);
    std::printf("text, one frame: %d boxes, save %.0f ms (baseline %.0f ms)\n", kBigFrameBoxes,
                big_save * 1e3, big_save_base * 1e3);
    std::printf("xml: %d files, load %.0f ms (baseline %.0f ms), save %.0f ms (baseline %.0f ms)\n",
                kXmlFrames, xml_load * 1e3, xml_load_base * 1e3, xml_save * 1e3,
                xml_save_base * 1e3);
    // A ratio above 1 means ours is slower: 0.3 s against 0.2 s gives 1.5.
    print("txt_load_ratio", text_load / text_load_base);
    print("txt_save_ratio", text_save / text_save_base);
    print("merged_big_frame_ratio", big_save / big_save_base);
    print("xml_load_ratio", xml_load / xml_load_base);
    print("xml_save_ratio", xml_save / xml_save_base);
    print("peak_rss_mb", peak_mb);
    return 0;
}
