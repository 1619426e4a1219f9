#include "device/ReportSender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <mutex>
#include <vector>

namespace {

// A device that refuses chosen reports, as the kernel does when the mouse
// stalls a transfer (the device stays) or has gone (it stays gone).
class RefusingDevice : public IHidDevice {
public:
    std::vector<int> refusals; // report numbers (from 1) that are refused
    int nGoneFrom = 0;         // from this report on the device has gone (0: never)
    std::mutex mutex;
    std::vector<uint8_t> taken; // commands of the reports that arrived
    int nTries = 0;

    bool SetFeature(std::span<const uint8_t> report) override {
        std::lock_guard lock(mutex);
        ++nTries;
        if (nGoneFrom > 0 && nTries >= nGoneFrom) return false;
        if (std::find(refusals.begin(), refusals.end(), nTries) != refusals.end()) return false;
        taken.push_back(report[2]);
        return true;
    }
    bool GetFeature(std::span<uint8_t>) override { return true; }
    HidReadResult ReadInput(std::span<uint8_t>, size_t&, int) override { return HidReadResult::Timeout; }
    void CancelRead() override {}
    bool IsGone() const override { return nGoneFrom > 0 && nTries >= nGoneFrom; }
};

SendJob Command(uint8_t nCommand) {
    SendJob job;
    job.nCommand = nCommand;
    job.nLength = 1;
    return job;
}

TEST(ReportSender, ARefusedReportIsSentOnceMoreAndASecondRefusalEndsThePassAsLost) {
    struct Case {
        const char* pWhat;
        std::vector<int> refusals;
        int nGoneFrom;
        std::vector<uint8_t> taken; // what reached the mouse, in order
        size_t nLost;               // what the lost sink was told
    } cases[] = {
        {"all arrive", {}, 0, {4, 5, 6, 7}, 0},
        {"one refusal: sent again", {2}, 0, {4, 5, 6, 7}, 0},
        {"refused twice: the pass ends", {2, 3}, 0, {4}, 3},
        {"gone at the third: no retry", {}, 3, {4, 5}, 2},
        {"gone at the first", {}, 1, {}, 4},
    };
    for (const Case& c : cases) {
        auto pDevice = std::make_shared<RefusingDevice>();
        pDevice->refusals = c.refusals;
        pDevice->nGoneFrom = c.nGoneFrom;
        std::atomic<size_t> nLost{0};
        CReportSender sender([pDevice] { return pDevice; }, [](const Report&) {}, {},
                             [&nLost](size_t n) { nLost += n; });
        std::promise<void> done;
        SendJob marker;
        marker.nKind = SendJob::Marker;
        marker.done = [&done] { done.set_value(); };
        sender.Enqueue({Command(4), Command(5), Command(6), Command(7), std::move(marker)});
        ASSERT_EQ(done.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready) << c.pWhat;
        std::lock_guard lock(pDevice->mutex);
        EXPECT_EQ(pDevice->taken, c.taken) << c.pWhat;
        EXPECT_EQ(nLost.load(), c.nLost) << c.pWhat;
    }
}

TEST(ReportSender, APassAfterALostOneIsSentWhole) {
    auto pDevice = std::make_shared<RefusingDevice>();
    pDevice->refusals = {1, 2};
    std::atomic<size_t> nLost{0};
    CReportSender sender([pDevice] { return pDevice; }, [](const Report&) {}, {},
                         [&nLost](size_t n) { nLost += n; });
    std::promise<void> done;
    SendJob first;
    first.nKind = SendJob::Marker;
    SendJob second;
    second.nKind = SendJob::Marker;
    second.done = [&done] { done.set_value(); };
    sender.Enqueue({Command(4), Command(5), std::move(first), Command(6), Command(7), std::move(second)});
    ASSERT_EQ(done.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
    std::lock_guard lock(pDevice->mutex);
    EXPECT_EQ(pDevice->taken, (std::vector<uint8_t>{6, 7}));
    EXPECT_EQ(nLost.load(), 2u);
}

TEST(ReportSender, NoDeviceLosesThePass) {
    std::atomic<size_t> nLost{0};
    CReportSender sender([] { return std::shared_ptr<IHidDevice>(); }, [](const Report&) {}, {},
                         [&nLost](size_t n) { nLost += n; });
    std::promise<void> done;
    SendJob marker;
    marker.nKind = SendJob::Marker;
    marker.done = [&done] { done.set_value(); };
    SendJob pause;
    pause.nKind = SendJob::Pause;
    sender.Enqueue({Command(4), pause, Command(5), std::move(marker)});
    ASSERT_EQ(done.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(nLost.load(), 2u); // the pause is no report
}

} // namespace
