#include "device/DeviceLink.h"

#include <algorithm>

#include "model/ButtonCodes.h"

#include <cstdio>
#include <utility>

namespace {

constexpr int ReaderWaitsForever = -1; // a reader that must stop is woken through CancelRead

template <size_t N> SendJob CommandJob(uint8_t nCommand, const std::array<uint8_t, N>& payload) {
    SendJob job;
    job.nCommand = nCommand;
    job.nLength = static_cast<uint8_t>(N);
    std::copy(payload.begin(), payload.end(), job.payload.begin());
    return job;
}

SendJob ByteJob(uint8_t nCommand, uint8_t nByte) {
    return CommandJob<1>(nCommand, {nByte});
}

SendJob PauseJob() {
    SendJob job;
    job.nKind = SendJob::Pause;
    return job;
}

} // namespace

CDeviceLink::CDeviceLink(IHidAccess& access, IDispatcher& dispatcher, IDeviceLinkEvents& events,
                         IProfileStore& profiles)
    : m_access(access), m_dispatcher(dispatcher), m_events(events), m_profiles(profiles),
      m_commandShadows(SettingCommands().size()), m_tStart(std::chrono::steady_clock::now()), m_pAlive(std::make_shared<bool>(true)),
      m_sender([this] { return ChooseDevice(); },
               [this](const Report& answer) {
                   std::weak_ptr<bool> alive = m_pAlive;
                   m_dispatcher.Post([this, alive, answer] {
                       if (alive.lock()) HandleDeviceInfo(answer);
                   });
               },
               [this](char cKind, const Report& report, std::chrono::steady_clock::time_point tAt) {
                   Trace(cKind, report, tAt);
               },
               [this](size_t nLost) {
                   std::weak_ptr<bool> alive = m_pAlive;
                   m_dispatcher.Post([this, alive, nLost] {
                       if (alive.lock()) HandleLostReports(nLost);
                   });
               }) {}

CDeviceLink::~CDeviceLink() {
    Shutdown();
}

void CDeviceLink::MarkChanged(Change change) {
    m_nChanges |= ChangeBit(change);
}

bool CDeviceLink::IsChanged(Change change) const {
    return (m_nChanges & ChangeBit(change)) != 0;
}

void CDeviceLink::SetTraceSink(TraceSink sink) {
    std::lock_guard lock(m_traceMutex);
    m_trace = std::move(sink);
}

void CDeviceLink::Trace(char cKind, std::span<const uint8_t> bytes,
                        std::chrono::steady_clock::time_point tAt) {
    std::lock_guard lock(m_traceMutex);
    if (!m_trace) return;
    const auto nMs = std::chrono::duration_cast<std::chrono::milliseconds>(tAt - m_tStart).count();
    std::string strLine = std::to_string(nMs) + ' ' + cKind;
    char hex[4];
    for (uint8_t b : bytes) {
        std::snprintf(hex, sizeof(hex), " %02X", b);
        strLine += hex;
    }
    m_trace(strLine);
}

bool CDeviceLink::HasWiredHandle() const {
    std::lock_guard lock(m_handleMutex);
    return m_wired.pHandle != nullptr;
}

bool CDeviceLink::HasReceiverHandle() const {
    std::lock_guard lock(m_handleMutex);
    return m_receiver.pHandle != nullptr;
}

std::shared_ptr<IHidDevice> CDeviceLink::ChooseDevice() const {
    std::lock_guard lock(m_handleMutex);
    return m_wired.pHandle != nullptr ? m_wired.pHandle : m_receiver.pHandle;
}

bool CDeviceLink::AnyHandle() const {
    return ChooseDevice() != nullptr;
}

void CDeviceLink::RegisterForDeviceChanges() {
    m_wiredReader.bActive = false;
    m_receiverReader.bActive = false;
    std::lock_guard lock(m_handleMutex);
    m_wired.pHandle.reset();
    m_receiver.pHandle.reset();
    m_bFirstQueryPending = true;
}

void CDeviceLink::Probe(int nIndex, const HidInterfaceInfo& info) {
    if (info.nVendorId != MOUSE_VENDOR_ID) return;
    const bool bWired = info.nProductId == MOUSE_PRODUCT_WIRED;
    if (!bWired && info.nProductId != MOUSE_PRODUCT_RECEIVER) return;
    Reader& reader = bWired ? m_wiredReader : m_receiverReader;
    FeatureSide& side = bWired ? m_wired : m_receiver;
    // An interface with 33-byte input reports is the input interface, even
    // when it has 33-byte feature reports too.
    // A remembered interface that is gone while another of the same kind is
    // there (the cable re-plugged at new node numbers while the program was
    // paused, as after a resume) is followed to the new one.
    if (info.nInputReportLength == REPORT_LENGTH) {
        if (reader.strInputPath.empty()) {
            reader.nInputIndex = nIndex;
            reader.strInputPath = info.strPath;
        } else if (reader.strInputPath == info.strPath) {
            reader.bSeen = true;
            reader.nInputIndex = nIndex;
        } else if (reader.strCandidate.empty()) {
            reader.strCandidate = info.strPath;
            reader.nCandidate = nIndex;
        }
    } else if (info.nFeatureReportLength == REPORT_LENGTH) {
        if (side.strPath.empty()) {
            side.bFound = true;
            side.nIndex = nIndex;
            side.strPath = info.strPath;
        } else if (side.strPath == info.strPath) {
            side.bFound = true;
            side.nIndex = nIndex;
        } else if (side.strCandidate.empty()) {
            side.strCandidate = info.strPath;
            side.nCandidate = nIndex;
        }
    }
}

void CDeviceLink::FollowMovedInterfaces(bool bWired) {
    Reader& reader = bWired ? m_wiredReader : m_receiverReader;
    FeatureSide& side = bWired ? m_wired : m_receiver;
    // A removal of the node at this side's path: what is found there now is a new node.
    const auto removed = [this](const std::string& strPath) {
        return !strPath.empty() &&
               std::find(m_removedNodes.begin(), m_removedNodes.end(), strPath) != m_removedNodes.end();
    };
    if (!side.bFound && !side.strCandidate.empty()) {
        side.bFound = true;
        side.strPath = side.strCandidate;
        side.nIndex = side.nCandidate;
        std::lock_guard lock(m_handleMutex);
        side.pHandle.reset(); // the old node's handle leads nowhere
    } else if (side.bFound && removed(side.strPath)) {
        std::lock_guard lock(m_handleMutex);
        side.pHandle.reset(); // a removal came: the node at this path may be a new one
    }
    side.strCandidate.clear();
    const bool bMoved = !reader.strInputPath.empty() && !reader.bSeen && !reader.strCandidate.empty();
    if (bMoved || (reader.bActive && removed(reader.strInputPath))) {
        StopReader(reader);
        if (bMoved) {
            reader.strInputPath = reader.strCandidate;
            reader.nInputIndex = reader.nCandidate;
        }
    }
    reader.bSeen = false;
    reader.strCandidate.clear();
}

void CDeviceLink::OpenFeature(FeatureSide& side, uint16_t nProduct) {
    std::shared_ptr<IHidDevice> pDevice;
    const auto list = m_access.Enumerate();
    // The interface found by the scan, at whatever place of the list it is now.
    const auto it = std::find_if(list.begin(), list.end(),
                                 [&side](const HidInterfaceInfo& info) { return info.strPath == side.strPath; });
    if (it != list.end() && it->nVendorId == MOUSE_VENDOR_ID && it->nProductId == nProduct)
        pDevice = m_access.Open(it->strPath);
    std::lock_guard lock(m_handleMutex);
    side.pHandle = std::move(pDevice);
}

void CDeviceLink::StartReader(bool bWired, uint16_t nProduct) {
    Reader& reader = bWired ? m_wiredReader : m_receiverReader;
    if (reader.bActive) return;
    if (reader.thread.joinable()) reader.thread.join(); // one that has ended already
    reader.bActive = true;
    std::unique_ptr<IHidDevice> pDevice;
    const auto list = m_access.Enumerate();
    if (reader.nInputIndex >= 0 && static_cast<size_t>(reader.nInputIndex) < list.size()) {
        const HidInterfaceInfo& info = list[static_cast<size_t>(reader.nInputIndex)];
        if (info.nVendorId == MOUSE_VENDOR_ID && info.nProductId == nProduct &&
            info.strPath == reader.strInputPath)
            pDevice = m_access.Open(info.strPath);
    }
    auto pStop = std::make_shared<std::atomic<bool>>(false);
    reader.pStop = pStop;
    std::weak_ptr<bool> alive = m_pAlive;
    auto finish = [this, alive, bWired, pStop] {
        m_dispatcher.Post([this, alive, bWired, pStop] {
            if (!alive.lock()) return;
            Reader& ended = bWired ? m_wiredReader : m_receiverReader;
            if (ended.pStop != pStop) return; // a reader started since (the interface moved) is not this one
            ended.bActive = false;
            ended.strInputPath.clear(); // the next scan records the input interface afresh
        });
    };
    if (pDevice == nullptr) { // nothing to read: the reader ends at once
        finish();
        return;
    }
    reader.pDevice = std::shared_ptr<IHidDevice>(std::move(pDevice));
    reader.thread = std::thread([this, pDevice = reader.pDevice, pStop, alive, finish] {
        std::array<uint8_t, 64> buffer{};
        while (!pStop->load()) {
            size_t nRead = 0;
            const HidReadResult nResult = pDevice->ReadInput(buffer, nRead, ReaderWaitsForever);
            if (nResult == HidReadResult::Gone) break;
            if (nResult != HidReadResult::GotReport) continue;
            Trace('i', std::span<const uint8_t>(buffer.data(), nRead), std::chrono::steady_clock::now());
            std::vector<uint8_t> report(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(nRead));
            m_dispatcher.Post([this, alive, report] {
                if (alive.lock()) HandleInputReport(report);
            });
        }
        if (!pStop->load()) finish();
    });
}

void CDeviceLink::StopReader(Reader& reader) {
    if (reader.pStop) reader.pStop->store(true);
    if (reader.pDevice) reader.pDevice->CancelRead();
    if (reader.thread.joinable()) reader.thread.join();
    reader.pDevice.reset();
    reader.bActive = false;
}

void CDeviceLink::EnumerateDevices() {
    m_bConnected = false;
    m_wired.bFound = false;
    m_receiver.bFound = false;
    const auto list = m_access.Enumerate();
    for (size_t i = 0; i < list.size() && i < MAX_PROBED_INTERFACES; ++i) Probe(static_cast<int>(i), list[i]);
    FollowMovedInterfaces(true);
    FollowMovedInterfaces(false);
    m_removedNodes.clear();
    m_bWiredFound = m_wired.bFound;
    m_bReceiverFound = m_receiver.bFound;
    m_bConnected = m_bWiredFound || m_bReceiverFound;

    for (bool bWired : {true, false}) {
        FeatureSide& side = bWired ? m_wired : m_receiver;
        const uint16_t nProduct = bWired ? MOUSE_PRODUCT_WIRED : MOUSE_PRODUCT_RECEIVER;
        if (side.bFound) {
            StartReader(bWired, nProduct);
            bool bOpen = false;
            {
                std::lock_guard lock(m_handleMutex);
                bOpen = side.pHandle != nullptr && !side.pHandle->IsGone();
            }
            if (!bOpen) OpenFeature(side, nProduct);
        } else {
            std::lock_guard lock(m_handleMutex);
            side.pHandle.reset();
            side.strPath.clear();
        }
    }
    // Each section is compared with what the mouse is known to hold: nothing
    // goes out unless a pass was cut short (the shadows were forgotten then).
    m_nChanges |= WHOLE_PROFILE_CHANGES;
    m_bSuppressProgress = true;
    m_events.OnApplyRequested();
}

void CDeviceLink::HandleHidChanges() {
    for (const HidChange& change : m_access.TakeChanges()) {
        if (change.bArrival) {
            if (m_bWiredFound && m_bReceiverFound) continue;
            const bool bWiredBefore = m_bWiredFound;
            const bool bReceiverBefore = m_bReceiverFound;
            EnumerateDevices();
            if ((m_bWiredFound && !bWiredBefore) || (m_bReceiverFound && !bReceiverBefore))
                m_events.OnMouseSideAppeared(); // before the pass the scan asked for
            m_nPollCounter = 19;
            if (m_bConnected && m_bFirstQueryPending) {
                m_bFirstQueryPending = false;
                QueryDeviceInfo();
                m_events.OnRefresh();
            }
            m_events.OnRefresh();
        } else {
            if (!m_bWiredFound && !m_bReceiverFound) continue;
            m_removedNodes.push_back(change.strPath); // a node found at this path later is a new one
            EnumerateDevices();
            m_nPollCounter = 19;
            if (!m_bConnected) {
                m_bFirstQueryPending = true;
                m_bWindowAllowed = false;
                m_events.OnLastDeviceRemoved();
            }
        }
    }
}

void CDeviceLink::SendKeyMap(std::deque<SendJob>& jobs, bool& bSent) {
    if (!AnyHandle()) return;
    const KeyMap map = ComposeKeyMap(m_profiles.Current());
    const std::optional<KeyMap> old = std::exchange(m_keyShadow, map);
    for (size_t d = 0; d < PROFILE_BUTTON_COUNT; ++d) {
        const bool bChanged =
            !old || !std::equal(map.begin() + 3 * d, map.begin() + 3 * d + 3, old->begin() + 3 * d);
        if (!bChanged) {
            jobs.push_back(PauseJob()); // the mouse is given its 60 ms per button all the same
            continue;
        }
        jobs.push_back(CommandJob<4>(CMD_SET_BUTTON,
                                     {static_cast<uint8_t>(d), map[3 * d], map[3 * d + 1], map[3 * d + 2]}));
        bSent = true;
    }
}

void CDeviceLink::SendCommands(std::deque<SendJob>& jobs, bool& bSent) {
    if (!AnyHandle()) return;
    const Profile& profile = m_profiles.Current();
    const std::span<const SettingCommand> commands = SettingCommands();
    for (size_t i = 0; i < commands.size(); ++i) {
        const SettingCommand& command = commands[i];
        if (!IsChanged(command.group)) continue;
        const CommandPayload payload = command.compose(profile, g_DpiTables);
        std::optional<CommandPayload>& shadow = m_commandShadows[i];
        const bool bDiffers = !shadow || PayloadDiffers(command, payload, *shadow);
        shadow = payload;
        if (!bDiffers) continue;
        SendJob job;
        job.nCommand = command.nCommand;
        job.nLength = payload.nLength;
        job.payload = payload.bytes;
        jobs.push_back(job);
        bSent = true;
    }
}

void CDeviceLink::SendMacros(bool bSend, std::deque<SendJob>* pJobs, bool& bSent) {
    const bool bHandle = AnyHandle();
    for (const KeyAssignment& key : m_profiles.Current().Keys) {
        if (key.KeyValue[0] != FK_MACRO) continue;
        const int nSlot = key.KeyValue[1] & 0x0F;
        const MacroImage image = ComposeMacroImage(key.Macro, static_cast<uint8_t>(nSlot));
        const auto it = m_macroShadows.find(nSlot);
        const bool bChanged = it == m_macroShadows.end() || it->second != image;
        m_macroShadows[nSlot] = image;
        if (!bSend) continue;
        if (bChanged) {
            for (const MacroPacket& packet : MacroPackets(image, key.Macro.MacroCommandActionNum)) {
                SendJob job;
                job.nCommand = CMD_MACRO_DATA;
                job.nPacket = packet.nPacket;
                job.nLength = packet.nLength;
                std::copy(packet.payload.begin(), packet.payload.end(), job.payload.begin());
                pJobs->push_back(job);
                bSent = bSent || bHandle;
            }
        }
        pJobs->push_back(PauseJob());
    }
}

PassResult CDeviceLink::ApplyPendingChanges() {
    PassResult result;
    if (!m_bWindowAllowed) return result; // nothing goes out until the mouse permits it
    std::deque<SendJob> jobs;
    bool bSent = false;
    m_profiles.AssignMacroSlots(IsChanged(Change::MacroCopies));
    if (IsChanged(Change::Keys)) SendKeyMap(jobs, bSent);
    SendCommands(jobs, bSent);
    ClearChangeFlags();
    SendMacros(true, &jobs, bSent);
    result.bSentSomething = bSent;
    const auto nReports =
        std::count_if(jobs.begin(), jobs.end(), [](const SendJob& job) { return job.nKind == SendJob::Command; });
    result.bShowProgress = bSent && nReports > 1 && !m_bSuppressProgress;
    m_bSuppressProgress = false;
    SendJob marker;
    marker.nKind = SendJob::Marker;
    std::weak_ptr<bool> alive = m_pAlive;
    marker.done = [this, alive, bSent] {
        m_dispatcher.Post([this, alive, bSent] {
            if (alive.lock()) m_events.OnPassFinished(bSent);
        });
    };
    jobs.push_back(std::move(marker));
    m_sender.Enqueue(std::move(jobs));
    return result;
}

void CDeviceLink::PrimeShadows() {
    const Profile& profile = m_profiles.Current();
    m_keyShadow = ComposeKeyMap(profile);
    const std::span<const SettingCommand> commands = SettingCommands();
    for (size_t i = 0; i < commands.size(); ++i) m_commandShadows[i] = commands[i].compose(profile, g_DpiTables);
    m_profiles.AssignMacroSlots(IsChanged(Change::MacroCopies));
    m_nChanges &= static_cast<uint8_t>(~ChangeBit(Change::MacroCopies));
    bool bSent = false;
    SendMacros(false, nullptr, bSent);
}

void CDeviceLink::ForgetShadows() {
    m_keyShadow.reset();
    for (std::optional<CommandPayload>& shadow : m_commandShadows) shadow.reset();
    m_macroShadows.clear();
}

void CDeviceLink::ResendWholeProfile() {
    ForgetShadows();
    m_nChanges |= WHOLE_PROFILE_CHANGES;
    m_bSuppressProgress = true;
    m_events.OnApplyRequested();
}

void CDeviceLink::HandleLostReports(size_t nLost) {
    m_nUndelivered += nLost;
    // What the mouse holds is no longer known: the next pass sends every
    // section again, once the mouse is back or, while it stays, from the
    // next poll tick (a second later, with the handle opened afresh).
    ForgetShadows();
    m_bResendPending = true;
}

void CDeviceLink::QueryDeviceInfo() {
    if (!AnyHandle()) return;
    SendJob job;
    job.nKind = SendJob::Query;
    m_sender.Enqueue({job});
}

bool CDeviceLink::SendFactoryReset() {
    if (!AnyHandle()) return false;
    m_sender.Enqueue({ByteJob(CMD_FACTORY_RESET, 0xFF)});
    return true;
}

void CDeviceLink::AfterQueuedReports(std::function<void()> done) {
    SendJob marker;
    marker.nKind = SendJob::Marker;
    std::weak_ptr<bool> alive = m_pAlive;
    marker.done = [this, alive, done = std::move(done)] {
        m_dispatcher.Post([alive, done] {
            if (alive.lock()) done();
        });
    };
    m_sender.Enqueue({std::move(marker)});
}

void CDeviceLink::HandleDeviceInfo(const Report& answer) {
    const std::optional<DeviceInfo> info = ParseDeviceInfo(answer);
    if (!info) return;
    m_bAnswered = true;
    if (info->bHasMarker) {
        m_bDeviceShowFlag = info->bShowFlag;
        if (!m_bWindowAllowed && m_bDeviceShowFlag) {
            m_bShownByDevice = true;
            m_bWindowAllowed = true;
            m_events.OnWindowPermission(true);
            // What was changed while the mouse did not permit sending goes now.
            if (m_nChanges != 0) m_events.OnApplyRequested();
        } else if (m_bWindowAllowed && !m_bDeviceShowFlag && m_bShownByDevice) {
            m_bShownByDevice = false;
            m_events.OnWindowPermission(false);
        }
    }
    m_nSensorCode = info->nSensorCode;
    // A code outside the table names no sensor: nothing changes (the
    // profiles' DPI settings must not be re-defaulted by a poll).
    if (const std::optional<uint16_t> nSensor = SensorIdForCode(info->nSensorCode);
        nSensor && *nSensor != SensorId) {
        const bool bSaved = m_profiles.AdoptSensor(*nSensor);
        BuildDpiTable(SensorId, g_DpiTables);
        m_events.OnSensorChanged(SensorId, g_DpiTables.m_bWide);
        if (!bSaved) m_events.OnSaveFailed();
    }
    m_nBattery = info->nBattery;
    m_nChargeState = info->nChargeState;
    m_events.OnBatteryChanged(m_nBattery, m_nChargeState);
}

void CDeviceLink::HandleInputReport(std::span<const uint8_t> report) {
    const std::optional<DeviceChange> change = ParseDeviceChangeReport(report);
    if (!change) return;
    m_nDeviceDpiLevel = change->nDpiLevel;
    ApplyDeviceChange(m_profiles.Current(), *change);
    m_events.OnDeviceChange(change->nDpiLevel, change->nRateIndex);
    // The mouse has these values already: nothing is sent back. After a pass
    // that was cut short only the sections known to be on the mouse follow
    // its change; the others stay unknown, so the next pass sends them.
    const bool bAllKnown =
        m_keyShadow && std::all_of(m_commandShadows.begin(), m_commandShadows.end(),
                                   [](const std::optional<CommandPayload>& shadow) { return shadow.has_value(); });
    if (bAllKnown) {
        PrimeShadows();
        return;
    }
    const Profile& profile = m_profiles.Current();
    const std::span<const SettingCommand> commands = SettingCommands();
    for (size_t i = 0; i < commands.size(); ++i)
        if (commands[i].bMouseChanges && m_commandShadows[i])
            m_commandShadows[i] = commands[i].compose(profile, g_DpiTables);
}

void CDeviceLink::PollTick() {
    if (m_bResendPending && m_bConnected && m_bWindowAllowed) {
        m_bResendPending = false;
        EnumerateDevices(); // reopens a handle that failed, marks every section, asks for a pass
    }
    // A mouse that gave only empty answers so far (waking up) is asked again
    // on every tick, once a second, until it answers: its answer may permit
    // the window.
    if (!m_bAnswered && m_bConnected) QueryDeviceInfo();
    if (m_nPollCounter < 20) {
        ++m_nPollCounter;
        return;
    }
    m_nPollCounter = 0;
    if ((m_bWiredFound && !m_wiredReader.bActive) || (m_bReceiverFound && !m_receiverReader.bActive)) {
        EnumerateDevices();
        m_nPollCounter = 19;
    }
    // Also while the mouse does not permit the window: its next answer may.
    QueryDeviceInfo();
}

void CDeviceLink::Shutdown() {
    m_sender.Stop();
    StopReader(m_wiredReader);
    StopReader(m_receiverReader);
    std::lock_guard lock(m_handleMutex);
    m_wired.pHandle.reset();
    m_receiver.pHandle.reset();
}
