// SPDX-License-Identifier: GPL-3.0-or-later
// Reply validation and the four jobs, against a controller whose replies the input cuts, silences
// or corrupts; every text also goes through the trace's masking. The line checks that a request
// goes out again only after a short reply (three times at most); after the job: a program that
// succeeded left the controller's memory equal to the editor's images, a read replaced all four
// images or none, compare and IMEI never wrote.
#include <algorithm>
#include <string>

#include "fuzz_check.h"
#include "link/com_port.h"
#include "link/controller_link.h"
#include "link/frame.h"
#include "link/frame_trace.h"
#include "link/quiet_reporter.h"
#include "link/transfer_jobs.h"
#include "model/field.h"
#include "sim/simulator.h"

namespace {

using namespace kvx;

// The fuzz input, read a byte at a time; 0 once it runs out (no more faults).
class Input {
  public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t Next() { return pos_ < size_ ? data_[pos_++] : 0; }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// The decoded bytes of a reply that may be altered with the checksum kept right: never the data
// of a read reply, since no check could tell such a change from the controller's own bytes.
std::size_t AlterableBytes(const Bytes& reply) {
    if (reply.size() < 2) return 0;
    switch (reply[0]) {
        case CmdRead:
            return std::min<std::size_t>(4, reply.size() - 1);  // command, address, n
        case CmdReadExt:
            return std::min<std::size_t>(5, reply.size() - 1);
        default:
            return reply.size() - 1;  // write acknowledgements, identification
    }
}

// The controller's end of the line, played without a pseudo-terminal: every request line goes
// to the simulator's memory and state, and its reply reaches the reader as the input decides.
class ScriptedLine : public ComPort {
  public:
    ScriptedLine(Simulator& sim, Input& input) : sim_(sim), input_(input) {}

    Problem ClearBuffer(bool in, bool) override {
        if (in) pending_.clear();
        return {};
    }

    PortTransfer Write(const void* data, std::size_t count) override {
        const auto* text = static_cast<const char*>(data);
        for (std::size_t i = 0; i < count; ++i) {
            if (text[i] != '\r') {
                line_ += text[i];
                continue;
            }
            Request(line_);
            line_.clear();
        }
        return {count, {}};
    }

    PortTransfer Read(void* buffer, std::size_t count) override {
        const std::size_t n = std::min(count, pending_.size());
        std::copy_n(pending_.begin(), n, static_cast<char*>(buffer));
        pending_.erase(0, n);
        retryDue_ = n < count && attempts_ < 3;
        lastReadFull_ = n == count;
        return {n, {}};
    }

    bool RetryDue() const { return retryDue_; }

  private:
    void Request(const std::string& line) {
        if (line == last_) {
            // The same request again: only a short reply allows it, three times in all.
            FUZZ_CHECK(!lastReadFull_);
            FUZZ_CHECK(attempts_ < 3);
            ++attempts_;
        } else {
            // A short reply with attempts left must have been followed by the same request.
            FUZZ_CHECK(!retryDue_);
            last_ = line;
            attempts_ = 1;
        }
        retryDue_ = false;
        lastReadFull_ = false;
        pending_ = Disturb(sim_.Respond(line));
    }

    std::string Disturb(std::string reply) {
        if (reply.empty()) return reply;
        switch (input_.Next() % 8) {
            case 4:  // silence
                return {};
            case 5:  // cut short
                reply.resize(input_.Next() % reply.size());
                return reply;
            case 6: {  // one character changed on the line
                const std::size_t at = input_.Next() % reply.size();
                reply[at] = static_cast<char>(input_.Next());
                return reply;
            }
            case 7: {  // a wrong echo or status with a right checksum
                if (reply.size() % 2 == 0 || reply.back() != '\r') return reply;
                Bytes bytes = DecodeFrame(reply);
                const std::size_t alterable = AlterableBytes(bytes);
                if (alterable == 0) return reply;
                const std::size_t at = input_.Next() % alterable;
                bytes[at] ^= static_cast<std::uint8_t>(input_.Next() | 1);
                bytes.pop_back();
                return BuildFrame(bytes);
            }
            default:
                return reply;
        }
    }

    Simulator& sim_;
    Input& input_;
    std::string line_;
    std::string last_;
    int attempts_ = 0;
    bool retryDue_ = false;
    bool lastReadFull_ = false;
    std::string pending_;
};

bool SameBlocks(const Images& a, const Images& b) {
    return std::all_of(std::begin(kBlockOrder), std::end(kBlockOrder),
                       [&](ImageId id) { return SameBlock(a, b, id); });
}

bool SameImages(const Images& a, const Images& b) {
    return a.main == b.main && a.phone == b.phone && a.touch == b.touch && a.text == b.text;
}

// The images with byte 138 of the main image cleared, as program and compare leave the editor.
Images Cleared138(Images images) {
    images.main[138] = 0;
    return images;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input input(data, size);
    const auto job = static_cast<JobCode>(input.Next() % 5);

    Images editor;
    for (const ImageId id : kImageIds) {
        auto bytes = ImageBytes(editor, id);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<std::uint8_t>(i * 13 + static_cast<int>(id) * 7 + 1);
    }
    editor.main[138] = 0x77;
    Images controller = editor;
    controller.main[256] = 0xFF;
    // Either the same configuration in both, or one byte different somewhere.
    const std::uint8_t differ = input.Next();
    if (differ & 1) {
        auto bytes = ImageBytes(controller, kImageIds[(differ >> 1) % 4]);
        bytes[input.Next()] ^= 0x5A;
    }

    Simulator sim;
    sim.LoadImages(controller);
    const Images controllerBefore = sim.ReadImages();
    const Images editorBefore = editor;

    ScriptedLine line(sim, input);
    QuietReporter reporter;
    ControllerLink link(line, reporter);
    // The trace's masking reads whatever the line carries, garbled replies included.
    std::string lastRequest;
    link.Trace = [&lastRequest](bool toController, std::string_view text) {
        const std::string shown = TraceText(toController, text, toController ? "" : lastRequest);
        FUZZ_CHECK(shown.find('\r') == std::string::npos);
        if (toController) lastRequest = text;
    };
    Images readBack = FreshImages();
    const JobOutcome outcome = RunJob(job, link, reporter, editor, readBack).outcome;
    FUZZ_CHECK(!line.RetryDue());

    const Images controllerAfter = sim.ReadImages();
    if (job != JobCode::Program && job != JobCode::ProgramChanges)
        FUZZ_CHECK(SameImages(controllerAfter, controllerBefore));
    const bool editorKept = SameImages(editor, editorBefore);
    const bool editorCleared = SameImages(editor, Cleared138(editorBefore));
    switch (job) {
        case JobCode::Program:
        case JobCode::ProgramChanges:
            // What is written is read back unaltered, so a program either fails or verifies; the
            // changes alone leave the controller as the whole would.
            FUZZ_CHECK(outcome != JobOutcome::Different);
            FUZZ_CHECK(editorKept || editorCleared);
            if (outcome == JobOutcome::Success) {
                FUZZ_CHECK(editorCleared);
                FUZZ_CHECK(SameBlocks(controllerAfter, editor));
            }
            break;
        case JobCode::Read:
            FUZZ_CHECK(outcome != JobOutcome::Different);
            if (outcome == JobOutcome::Success) {
                FUZZ_CHECK(SameBlocks(editor, controllerBefore));
                FUZZ_CHECK(editor.main[256] == 0xFF);
            } else {
                FUZZ_CHECK(editorKept);
            }
            break;
        case JobCode::Compare:
            FUZZ_CHECK(editorKept || editorCleared);
            if (outcome != JobOutcome::Failed) {
                const bool same = SameBlocks(Cleared138(controllerBefore), editor);
                FUZZ_CHECK(same == (outcome == JobOutcome::Success));
            }
            break;
        case JobCode::Imei:
            FUZZ_CHECK(outcome != JobOutcome::Different);
            FUZZ_CHECK(editorKept);
            break;
    }
    return 0;
}
