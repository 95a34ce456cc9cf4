#pragma once
// What the file and network layer keeps for the whole process, beside the pass that owns a game's
// files, buffers and transfers (io/io_pass.h). Each member says why it outlives the passes.
#include <mutex>
#include <string>

struct IoPass;

struct IoProcess {
    // The pass that lives; null between passes.
    IoPass* pass = nullptr;
    // Guards the asynchronous request list's links (async_request.cpp), so that producer threads
    // may queue while the main thread walks: a lock holds no data of a pass.
    std::mutex requestListLock;
    // The private temporary folder (temp_directory.h): made once, used across passes, deleted at
    // exit.
    std::string tempDirectory;
};

// Made on first use and never destroyed: threads and exit steps may still reach it while the
// process ends.
IoProcess& IoProcess_Get();
