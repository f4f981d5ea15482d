#include "app/InputSession.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "app/App.h"
#include "app/InputRecorder.h"
#include "app/InputReplayer.h"
#include "engine/scene/Engine.h"
#include "game/shell/SaveFile.h"

namespace app {
namespace {
std::string Hex16(uint64_t v)
{
    char buf[24];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}
} // namespace

InputSession::InputSession() = default;

InputSession::~InputSession()
{
    replayer.reset();
    recorder.reset();
    if (!replayDataDir.empty())
    {
        std::error_code ignored;
        std::filesystem::remove_all(replayDataDir, ignored);
    }
}

int InputSession::Prepare(Options& o, std::string* error)
{
    if (!o.replay.empty())
    {
        // Read through once to the end, one line at a time, so that a damaged file stops the run before
        // the game starts; the replay then reads it again as it plays.
        std::error_code dirError;
        if (std::filesystem::is_directory(o.replay, dirError))
        {
            *error = o.replay + ": a folder, not an input recording";
            return 2;
        }
        std::ifstream in(o.replay, std::ios::binary);
        if (!in)
        {
            *error = o.replay + ": cannot be opened";
            return 2;
        }
        RecordingReader reader(in, o.replay);
        if (!reader.ReadHeader(record))
        {
            *error = reader.Error();
            return 2;
        }
        RecordedFrame frame;
        RecordingReader::Step step;
        while ((step = reader.Next(frame)) == RecordingReader::Step::Frame)
        {
        }
        if (step == RecordingReader::Step::Fault)
        {
            *error = reader.Error();
            return 2;
        }
        record.finalHash = reader.FinalHash();
        if (!reader.Warning().empty())
            std::fprintf(stderr, "velkoris: warning: %s\n", reader.Warning().c_str());
        o.seed = record.seed;
        o.edition = record.edition;
        o.level = record.level;

        // The recorded run's save file, in a folder of its own: made under a fresh name, so runs side by
        // side never share one (under node every process has the same process id).
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
        std::string name = (base / "velkoris-replay-XXXXXX").string();
        if (ec || ::mkdtemp(name.data()) == nullptr)
        {
            const std::string why = ec ? ec.message() : std::strerror(errno);
            *error = "cannot make a data folder for the replay in " + base.string() + ": " + why;
            return 1;
        }
        replayDataDir = name;
        if (record.save)
        {
            std::ofstream out(replayDataDir / "data.dat", std::ios::binary);
            out.write(reinterpret_cast<const char*>(record.save->data()),
                      static_cast<std::streamsize>(record.save->size()));
            if (!out.flush())
            {
                *error = "cannot write the replay's save file in " + replayDataDir.string();
                return 1;
            }
        }
        o.dataDir = replayDataDir.string();
    }
    if (!o.record.empty() && o.replay.empty())
    {
        record.seed = o.seed;
        record.edition = o.edition;
        record.level = o.level;
        // The save file the run starts from, if it is one the game would read.
        const std::string dir = o.dataDir.empty() ? DefaultDataDir() : o.dataDir;
        if (!dir.empty())
        {
            StandardAssets::SaveFile::ReadResult save = StandardAssets::SaveFile::Read(dir + "/data.dat");
            if (save.status == StandardAssets::SaveFile::Status::Read)
                record.save = std::move(save.bytes);
        }
    }
    options = o;
    return 0;
}

engine::Platform& InputSession::Wrap(engine::Platform& inner)
{
    // Both may run at once: a replay recorded again must come out as the same file.
    engine::Platform* platform = &inner;
    if (!options.replay.empty())
    {
        replayer = std::make_unique<InputReplayer>(*platform, options.replay);
        platform = replayer.get();
    }
    if (!options.record.empty())
    {
        recorder = std::make_unique<InputRecorder>(*platform);
        platform = recorder.get();
    }
    return *platform;
}

bool InputSession::OpenRecording(std::string* error)
{
    return !recorder || recorder->Open(options.record, record, error);
}

int InputSession::Finish(const engine::Engine& engine)
{
    if (recorder)
    {
        std::string error;
        if (!recorder->Finish(engine, &error))
        {
            std::fprintf(stderr, "velkoris: %s\n", error.c_str());
            return 1;
        }
    }
    if (replayer)
    {
        if (!replayer->Error().empty())
        {
            std::fprintf(stderr, "velkoris: %s\n", replayer->Error().c_str());
            return 1;
        }
        const uint64_t hash = engine.StateHash();
        if (!replayer->Finished() || !record.finalHash)
            return 0; // stopped early by --frames or the window, or a recording that was cut off: no end
        if (hash != *record.finalHash)
        {
            std::fprintf(stderr, "velkoris: replay of %s came out differently: state hash %s, recorded %s\n",
                         options.replay.c_str(), Hex16(hash).c_str(), Hex16(*record.finalHash).c_str());
            return 1;
        }
        std::fprintf(stderr, "velkoris: replay of %s matches the recording (%zu frames, state hash %s)\n",
                     options.replay.c_str(), replayer->FramesPlayed(), Hex16(hash).c_str());
    }
    return 0;
}

} // namespace app
