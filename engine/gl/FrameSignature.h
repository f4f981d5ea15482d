#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {

/// A hash of everything a frame's pictures are made from, so the renderer can tell that a frame would come
/// out as the last one did and show that one again. Sources named by address are kept alive until the
/// next frame's signature is taken: their addresses cannot be reused meanwhile, so an address and a
/// version number name the same content in both frames.
class FrameSignature
{
public:
    void Add(const void* data, size_t bytes)
    {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < bytes; ++i)
            hash = (hash ^ p[i]) * 1099511628211ull;
    }
    template <class T> void Add(const T& value)
    {
        static_assert(std::is_trivially_copyable_v<T>, "hash plain values only");
        Add(&value, sizeof(T));
    }
    /// The source at `source` counts by its address: keep it alive until the next signature.
    void Keep(std::shared_ptr<const void> source)
    {
        Add(source.get());
        kept.push_back(std::move(source));
    }

    uint64_t Value() const { return hash; }
    /// Starts over; the sources kept so far stay kept until `previous` is replaced.
    void Reset(std::vector<std::shared_ptr<const void>>& previous)
    {
        previous.swap(kept);
        kept.clear();
        hash = 1469598103934665603ull;
    }

private:
    uint64_t hash = 1469598103934665603ull;
    std::vector<std::shared_ptr<const void>> kept;
};

} // namespace engine
