#pragma once
// For the HTTP tests: maps kept in entry order (a repeated key keeps its first value, as the
// data-structure maps do), and one asynchronous stage run the way the runner runs it, recording
// what each event carried.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "io/async_request.h"
#include "io/net/http_requests.h"

namespace net_test {

using MapValue = std::variant<double, std::string>;
using MapEntries = std::vector<std::pair<std::string, MapValue>>;

struct OrderedMaps final : AsyncMapService {
    std::map<int32_t, MapEntries> live;
    int32_t next = 0;

    OrderedMaps() { AsyncMaps.Install(this); }
    ~OrderedMaps() override { AsyncMaps.Install(nullptr); }
    OrderedMaps(const OrderedMaps&) = delete;
    OrderedMaps& operator=(const OrderedMaps&) = delete;

    int32_t Create() override
    {
        live[next];
        return next++;
    }
    void Add(int32_t map, const char* key, MapValue value)
    {
        MapEntries& entries = live.at(map);
        for (const auto& entry : entries)
            if (entry.first == key)
                return;
        entries.emplace_back(key, std::move(value));
    }
    void AddReal(int32_t map, const char* key, double value) override { Add(map, key, value); }
    void AddText(int32_t map, const char* key, const char* value) override { Add(map, key, std::string(value)); }
    void Destroy(int32_t map) override { live.erase(map); }
    bool Clear(int32_t map) override
    {
        auto found = live.find(map);
        if (found == live.end())
            return false;
        found->second.clear();
        return true;
    }
    bool TextEntries(int32_t map, std::vector<std::pair<std::string, std::string>>& entries) override
    {
        auto found = live.find(map);
        if (found == live.end())
            return false;
        entries.clear();
        for (const auto& [key, value] : found->second) {
            if (!std::holds_alternative<std::string>(value))
                return false;
            entries.emplace_back(key, std::get<std::string>(value));
        }
        return true;
    }
};

// What one event carried: its number and its map's entries (or, for progress, the request's
// counts).
struct SeenEvent {
    int32_t number = -1;
    MapEntries map;
    std::map<std::string, std::string> headers;   // the entries of the "response_headers" map
    bool progress = false;
    int32_t id = -1;
    int64_t received = 0;
    int64_t contentLength = 0;

    double Real(const std::string& key) const
    {
        for (const auto& [name, value] : map)
            if (name == key)
                return std::holds_alternative<double>(value) ? std::get<double>(value) : -9999;
        ADD_FAILURE() << "no entry " << key;
        return -9999;
    }
    std::string Text(const std::string& key) const
    {
        for (const auto& [name, value] : map)
            if (name == key)
                return std::holds_alternative<std::string>(value) ? std::get<std::string>(value) : "<real>";
        ADD_FAILURE() << "no entry " << key;
        return "";
    }
};

// One asynchronous stage: workers polled, a progress record for each request receiving a body,
// each finished request delivered (its map read, then destroyed, the request cleaned up and
// deleted).
inline std::vector<SeenEvent> RunStage(OrderedMaps& maps)
{
    std::vector<SeenEvent> seen;
    HTTP_PollRequests();
    HTTP_REQ_CONTEXT* request = AsyncRequest_Head();
    while (request != nullptr) {
        HTTP_REQ_CONTEXT* next = request->next;
        const int32_t state = request->state.load();
        if (state == AsyncRequestState::InProgress) {
            SeenEvent progress;
            progress.progress = true;
            progress.id = request->id;
            progress.received = request->bytesReceived.load();
            progress.contentLength = request->contentLength.load();
            seen.push_back(progress);
        } else if (state == AsyncRequestState::Complete) {
            AsyncRequest_Unlink(request);
            SeenEvent event;
            int32_t map = -1;
            event.number = request->resultCallback(request, request->userData, &map);
            if (maps.live.count(map) != 0) {
                event.map = maps.live.at(map);
                for (const auto& [key, value] : event.map) {
                    if (key != "response_headers")
                        continue;
                    std::vector<std::pair<std::string, std::string>> headers;
                    if (maps.TextEntries(static_cast<int32_t>(std::get<double>(value)), headers))
                        event.headers.insert(headers.begin(), headers.end());
                }
                maps.Destroy(map);
            }
            if (request->cleanUpCallback)
                request->cleanUpCallback(request);
            delete request;
            seen.push_back(event);
            next = AsyncRequest_Head();
        }
        request = next;
    }
    return seen;
}

// Runs stages (a few milliseconds apart, at most 10 s) until `done` holds for what they
// delivered; answers everything delivered.
inline std::vector<SeenEvent> RunStagesUntil(OrderedMaps& maps, const std::function<bool(const std::vector<SeenEvent>&)>& done)
{
    std::vector<SeenEvent> all;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done(all) && std::chrono::steady_clock::now() < limit) {
        for (SeenEvent& event : RunStage(maps))
            all.push_back(std::move(event));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return all;
}

inline size_t Finished(const std::vector<SeenEvent>& events)
{
    size_t count = 0;
    for (const SeenEvent& event : events)
        count += event.progress ? 0 : 1;
    return count;
}

}  // namespace net_test
