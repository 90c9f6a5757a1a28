#pragma once

#include "core/storage/file_output.h"

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace korimo {

// The real file system with one chosen step made to fail, to check what a save
// leaves behind when the disk gives up at any point of it.
class CFaultyFileOutput final : public CFileOutput
{
public:
    enum class Step { Create, Write, Sync, Close, Replace };
    static constexpr std::size_t kStepCount = 5;

    struct Fault
    {
        Step step = Step::Create;
        int call = 0;               // which call of that step fails, from 0, counted over the save
        std::size_t afterBytes = 0; // a failing write still writes this many bytes first
    };

    CFaultyFileOutput() = default;
    explicit CFaultyFileOutput(Fault fault) : m_fault(fault) {}

    bool triggered() const { return m_bTriggered; }
    int calls(Step step) const { return m_calls[static_cast<std::size_t>(step)]; }

    Expected<std::unique_ptr<COutputFile>> createTemp(const std::filesystem::path &target) override
    {
        if (hits(Step::Create))
            return Problem("injected create failure");
        Expected<std::unique_ptr<COutputFile>> real = m_real.createTemp(target);
        if (!real)
            return real;
        return std::unique_ptr<COutputFile>(std::make_unique<FaultyFile>(*this, std::move(*real)));
    }

    Outcome replace(const std::filesystem::path &from, const std::filesystem::path &to) override
    {
        if (hits(Step::Replace))
            return Problem("injected rename failure");
        return m_real.replace(from, to);
    }

    void remove(const std::filesystem::path &path) override { m_real.remove(path); }

    bool keepPrevious(const std::filesystem::path &target, std::filesystem::path &kept) override
    {
        return m_real.keepPrevious(target, kept);
    }

private:
    class FaultyFile final : public COutputFile
    {
    public:
        FaultyFile(CFaultyFileOutput &owner, std::unique_ptr<COutputFile> real)
            : m_owner(owner), m_real(std::move(real))
        {
        }

        const std::filesystem::path &path() const override { return m_real->path(); }

        Outcome write(std::string_view bytes) override
        {
            if (m_owner.hits(Step::Write)) {
                const std::size_t partial = std::min(m_owner.m_fault->afterBytes, bytes.size());
                if (Outcome written = m_real->write(bytes.substr(0, partial)); !written)
                    return written;
                return Problem("injected write failure");
            }
            return m_real->write(bytes);
        }

        Outcome sync() override
        {
            if (m_owner.hits(Step::Sync))
                return Problem("injected sync failure");
            return m_real->sync();
        }

        Outcome close() override
        {
            // The real file is closed either way, as a failing close(2) does.
            Outcome closed = m_real->close();
            if (m_owner.hits(Step::Close))
                return Problem("injected close failure");
            return closed;
        }

    private:
        CFaultyFileOutput &m_owner;
        std::unique_ptr<COutputFile> m_real;
    };

    bool hits(Step step)
    {
        const int call = m_calls[static_cast<std::size_t>(step)]++;
        if (m_fault && m_fault->step == step && m_fault->call == call) {
            m_bTriggered = true;
            return true;
        }
        return false;
    }

    CPosixFileOutput m_real;
    std::optional<Fault> m_fault;
    std::array<int, kStepCount> m_calls{};
    bool m_bTriggered = false;
};

// Every fault a save can meet, from a clean run counted by `counting`: each call
// of each step fails in turn, a write also after its first 1 and 9 bytes.
inline std::vector<CFaultyFileOutput::Fault> everyFault(const CFaultyFileOutput &counting)
{
    using Step = CFaultyFileOutput::Step;
    std::vector<CFaultyFileOutput::Fault> faults;
    for (const Step step : {Step::Create, Step::Write, Step::Sync, Step::Close, Step::Replace}) {
        for (int call = 0; call < counting.calls(step); ++call) {
            for (const std::size_t afterBytes : {std::size_t{0}, std::size_t{1}, std::size_t{9}}) {
                if (step != Step::Write && afterBytes > 0)
                    continue;
                faults.push_back({step, call, afterBytes});
            }
        }
    }
    return faults;
}

// "step 1 call 0 after 9": which fault a failed check met.
inline std::string faultText(const CFaultyFileOutput::Fault &fault)
{
    return "step " + std::to_string(static_cast<int>(fault.step)) + " call " +
           std::to_string(fault.call) + " after " + std::to_string(fault.afterBytes);
}

} // namespace korimo
