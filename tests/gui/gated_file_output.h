#pragma once

#include "core/storage/file_output.h"

#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace korimo {

// A gate the test holds shut while a recovery copy is being written, and the threads
// the copy's files were made on. Shut, it keeps any thread but the test's own waiting
// before its first file; on the test's thread nothing waits, so a copy written there
// fails the test on the thread check instead of hanging it.
class CWriteGate
{
public:
    CWriteGate() : m_opened(m_open.get_future().share()) {}
    CWriteGate(const CWriteGate &) = delete;
    CWriteGate &operator=(const CWriteGate &) = delete;
    ~CWriteGate() { open(); }

    void open()
    {
        const std::lock_guard lock(m_mutex);
        if (!m_bOpen) {
            m_bOpen = true;
            m_open.set_value();
        }
    }

    // Called for each file made: notes the thread, and waits there while shut.
    void pass()
    {
        std::shared_future<void> opened;
        {
            const std::lock_guard lock(m_mutex);
            m_threads.push_back(std::this_thread::get_id());
            if (std::this_thread::get_id() == m_testThread)
                return;
            opened = m_opened;
        }
        opened.wait();
    }

    std::vector<std::thread::id> threads() const
    {
        const std::lock_guard lock(m_mutex);
        return m_threads;
    }
    std::thread::id testThread() const { return m_testThread; }

private:
    mutable std::mutex m_mutex;
    std::promise<void> m_open;
    std::shared_future<void> m_opened;
    bool m_bOpen = false;
    std::vector<std::thread::id> m_threads;
    const std::thread::id m_testThread = std::this_thread::get_id();
};

// The real files of a recovery copy (private to the user), each made only once it
// has passed the gate.
class CGatedFileOutput final : public CFileOutput
{
public:
    explicit CGatedFileOutput(std::shared_ptr<CWriteGate> gate) : m_pGate(std::move(gate)) {}

    Expected<std::unique_ptr<COutputFile>> createTemp(const std::filesystem::path &target) override
    {
        m_pGate->pass();
        return m_files.createTemp(target);
    }
    Outcome replace(const std::filesystem::path &from, const std::filesystem::path &to) override
    {
        return m_files.replace(from, to);
    }
    void remove(const std::filesystem::path &path) override { m_files.remove(path); }
    bool keepPrevious(const std::filesystem::path &target, std::filesystem::path &kept) override
    {
        return m_files.keepPrevious(target, kept);
    }

private:
    std::shared_ptr<CWriteGate> m_pGate;
    CPosixFileOutput m_files{CPosixFileOutput::OwnerOnly{}};
};

} // namespace korimo
