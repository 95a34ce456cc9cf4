#include "graphics/texture_page_decodes.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "graphics/graphics_process.h"
#include "graphics/images/png_decoder.h"
#include "graphics/texture_table.h"

namespace {

constexpr int32_t kWorkers = 2;
// Queued, running, or done and not yet taken: each done one holds a whole page of pixels.
constexpr size_t kMostInFlight = 3;

enum class JobState { Waiting, Queued, Running, Done };

struct Job {
    GRTextureHandle texture = kNoTexture;
    int32_t scale = 1;
    std::vector<uint8_t> image;   // a copy of the image: the texture's own may go while a worker reads
    // The block the pixels go into, made by the drawing thread when the job is queued: a page is
    // then decoded into memory that thread let go of before (a page decoded and sent to the device
    // earlier), not into fresh pages each worker would fault in.
    std::unique_ptr<uint32_t[]> block;
    size_t blockPixels = 0;
    JobState state = JobState::Waiting;
    PixelBlock pixels;            // when done; not Ok() when the decode is not to be used
    bool dropAtNextAsk = false;
};

}  // namespace

// Named outside the unnamed namespace: the graphics process holds the one the program uses.
class PageDecoders {
public:
    ~PageDecoders() { Stop(); }

    void Ask(const int32_t* indices, size_t count, bool drawFollows)
    {
        std::unique_lock lock(m_mutex);
        DropStale();
        for (const std::shared_ptr<Job>& job : m_jobs) job->dropAtNextAsk = true;
        // Gathered first without copying anything, so that a frame with fewer than two pages to
        // decode allocates nothing.
        m_candidates.clear();
        for (size_t i = 0; i < count; ++i) {
            const TextureTableEntry* entry = Texture_Entry(indices[i]);
            if (entry == nullptr || entry->texture == kNoTexture || Asked(entry->texture)) continue;
            Candidate candidate{entry->texture, nullptr, 0, 1};
            if (std::any_of(m_candidates.begin(), m_candidates.end(),
                            [&candidate](const Candidate& c) { return c.texture == candidate.texture; }) ||
                !GRTexture_ImageToDecode(candidate.texture, candidate.image, candidate.size, candidate.scale))
                continue;
            m_candidates.push_back(candidate);
        }
        // One page alone is decoded where it is drawn, as any other.
        if (m_candidates.empty() || m_candidates.size() + m_jobs.size() < 2) return;
        for (const Candidate& candidate : m_candidates) {
            MarkAsked(candidate.texture);
            auto job = std::make_shared<Job>();
            job->texture = candidate.texture;
            job->scale = candidate.scale;
            job->image.assign(candidate.image, candidate.image + candidate.size);
            job->dropAtNextAsk = drawFollows;
            m_jobs.push_back(std::move(job));
        }
        QueueWaiting();
        StartThreads();
        lock.unlock();
        m_work.notify_all();
    }

    bool Take(GRTextureHandle texture, int32_t scale, PixelBlock& out)
    {
        std::unique_lock lock(m_mutex);
        const auto found = Find(texture);
        if (found == m_jobs.end()) return false;
        std::shared_ptr<Job> job = *found;
        if (job->state == JobState::Running) {
            ++m_counts.waited;
            // Rather than idle, the drawing thread decodes what is queued behind it meanwhile: on a
            // machine whose other cores are busy the workers may hardly run.
            while (job->state != JobState::Done) {
                const auto queued = NextQueued();
                if (queued == m_jobs.end()) {
                    m_done.wait(lock, [&job] { return job->state == JobState::Done; });
                    break;
                }
                Decode(*queued, lock);
            }
        }
        if (job->state != JobState::Done) ++m_counts.takenBeforeStart;
        const bool usable = job->state == JobState::Done && job->pixels.Ok() && job->scale == scale;
        if (usable) {
            out = std::move(job->pixels);
            ++m_counts.taken;
        } else if (job->state == JobState::Done) {
            ++m_counts.dropped;
        }
        m_jobs.erase(std::find(m_jobs.begin(), m_jobs.end(), job));
        QueueWaiting();
        lock.unlock();
        m_work.notify_all();
        return usable;
    }

    void Forget(GRTextureHandle texture)
    {
        std::unique_lock lock(m_mutex);
        if (texture < m_asked.size()) m_asked[texture] = 0;
        const auto found = Find(texture);
        if (found == m_jobs.end()) return;
        Drop(*found);
        m_jobs.erase(found);
        QueueWaiting();
        lock.unlock();
        m_work.notify_all();
    }

    void Stop()
    {
        std::unique_lock lock(m_mutex);
        for (const std::shared_ptr<Job>& job : m_jobs) Drop(job);
        m_jobs.clear();
        std::fill(m_asked.begin(), m_asked.end(), uint8_t(0));
        m_quit = true;
        std::vector<std::thread> threads;
        threads.swap(m_threads);
        lock.unlock();
        m_work.notify_all();
        // Each worker finishes the decode it is in, then ends.
        for (std::thread& thread : threads) thread.join();
        lock.lock();
        m_quit = false;
    }

    void WaitIdle()
    {
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [this] { return m_running == 0 && std::none_of(m_jobs.begin(), m_jobs.end(), [](const auto& j) {
                                       return j->state == JobState::Queued;
                                   }); });
    }

    PageDecodeCounts Counts()
    {
        std::lock_guard lock(m_mutex);
        return m_counts;
    }

    int32_t Threads()
    {
        std::lock_guard lock(m_mutex);
        return int32_t(m_threads.size());
    }

    void SetStartHook(PageDecodeStartHook hook)
    {
        std::lock_guard lock(m_mutex);
        m_startHook = hook;
    }

private:
    std::vector<std::shared_ptr<Job>>::iterator Find(GRTextureHandle texture)
    {
        return std::find_if(m_jobs.begin(), m_jobs.end(), [texture](const auto& job) { return job->texture == texture; });
    }

    bool Asked(GRTextureHandle texture) const { return texture < m_asked.size() && m_asked[texture] != 0; }

    void MarkAsked(GRTextureHandle texture)
    {
        if (texture >= m_asked.size()) m_asked.resize(size_t(texture) + 1, 0);
        m_asked[texture] = 1;
    }

    // The caller takes the job off the list; a running decode is left to its worker, which lets
    // the pixels of a job no longer listed go when it ends.
    void Drop(const std::shared_ptr<Job>& job)
    {
        ++m_counts.dropped;
        job->pixels = PixelBlock{};
    }

    void DropStale()
    {
        for (auto job = m_jobs.begin(); job != m_jobs.end();) {
            if (!(*job)->dropAtNextAsk) {
                ++job;
                continue;
            }
            Drop(*job);
            job = m_jobs.erase(job);
        }
    }

    // Waiting decodes become queued while fewer than the limit are in flight.
    void QueueWaiting()
    {
        size_t inFlight = 0;
        for (const std::shared_ptr<Job>& job : m_jobs)
            if (job->state != JobState::Waiting) ++inFlight;
        for (const std::shared_ptr<Job>& job : m_jobs) {
            if (inFlight >= kMostInFlight) break;
            if (job->state != JobState::Waiting) continue;
            job->state = JobState::Queued;
            MakeBlock(*job);
            ++inFlight;
        }
    }

    // The image's pixel count from its header chunk, when it is in its place and within the
    // decoders' limit.
    static void MakeBlock(Job& job)
    {
        const std::vector<uint8_t>& png = job.image;
        if (png.size() < 24 || std::memcmp(png.data() + 12, "IHDR", 4) != 0) return;
        auto word = [&png](size_t at) {
            return uint32_t(png[at]) << 24 | uint32_t(png[at + 1]) << 16 | uint32_t(png[at + 2]) << 8 | png[at + 3];
        };
        const uint64_t pixels = uint64_t(word(16)) * word(20);
        if (pixels == 0 || pixels > kMaxDecodedPixels) return;
        job.block.reset(new uint32_t[pixels]);   // left uncleared: the decoder writes every word it keeps
        job.blockPixels = size_t(pixels);
    }

    // A thread that cannot be started leaves its share to the drawing thread, which decodes a
    // page still queued at its first bind itself.
    void StartThreads()
    {
        while (m_threads.size() < size_t(kWorkers)) {
            try {
                m_threads.emplace_back([this] { Work(); });
            } catch (const std::system_error&) {
                return;
            }
            ++m_counts.threadsStarted;
        }
    }

    void Work()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_work.wait(lock, [this] { return m_quit || NextQueued() != m_jobs.end(); });
            if (m_quit) return;
            Decode(*NextQueued(), lock, m_startHook);
        }
    }

    // Decodes a queued job with the lock let go meanwhile.
    void Decode(std::shared_ptr<Job> job, std::unique_lock<std::mutex>& lock, PageDecodeStartHook hook = nullptr)
    {
        job->state = JobState::Running;
        ++m_running;
        std::unique_ptr<uint32_t[]> block = std::move(job->block);
        lock.unlock();
        if (hook != nullptr) hook(job->texture);
        PixelBlock pixels =
            Png_DecodeBlockQuietly(job->image.data(), job->image.size(), job->scale, std::move(block), job->blockPixels);
        lock.lock();
        --m_running;
        job->state = JobState::Done;
        // A job dropped while it ran is no longer listed: its pixels go with it.
        if (std::find(m_jobs.begin(), m_jobs.end(), job) != m_jobs.end()) {
            if (pixels.Ok()) ++m_counts.decodedAhead;
            job->pixels = std::move(pixels);
        }
        m_done.notify_all();
    }

    std::vector<std::shared_ptr<Job>>::iterator NextQueued()
    {
        return std::find_if(m_jobs.begin(), m_jobs.end(), [](const auto& job) { return job->state == JobState::Queued; });
    }

    std::mutex m_mutex;
    std::condition_variable m_work;
    std::condition_variable m_done;
    std::vector<std::thread> m_threads;
    std::vector<std::shared_ptr<Job>> m_jobs;    // in the order asked
    struct Candidate {
        GRTextureHandle texture;
        const uint8_t* image;
        size_t size;
        int32_t scale;
    };
    std::vector<Candidate> m_candidates;         // gathered by one ask
    std::vector<uint8_t> m_asked;                // by texture handle
    int32_t m_running = 0;
    bool m_quit = false;
    PageDecodeCounts m_counts;
    PageDecodeStartHook m_startHook = nullptr;
};

namespace {

PageDecoders& Decoders()
{
    return ProcessOwned_Get(
        GraphicsProcess_Get().pageDecoders, [] { return std::make_unique<PageDecoders>(); },
        [] { GraphicsProcess_Get().pageDecoders.object.reset(); });
}

}  // namespace

void TexturePages_DecodeAhead(const int32_t* textureIndices, size_t count, bool drawFollows)
{
    Decoders().Ask(textureIndices, count, drawFollows);
}

void TexturePages_StopDecodes() { Decoders().Stop(); }

bool TexturePages_TakeDecoded(GRTextureHandle texture, int32_t scale, PixelBlock& out)
{
    return Decoders().Take(texture, scale, out);
}

void TexturePages_ForgetDecode(GRTextureHandle texture) { Decoders().Forget(texture); }

PageDecodeCounts TexturePages_DecodeCounts() { return Decoders().Counts(); }

int32_t TexturePages_DecodeThreads() { return Decoders().Threads(); }

void TexturePages_SetDecodeStartHook(PageDecodeStartHook hook) { Decoders().SetStartHook(hook); }

void TexturePages_WaitForDecodes() { Decoders().WaitIdle(); }
