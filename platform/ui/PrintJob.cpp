#include "platform/ui/PrintJob.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <unistd.h>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/ProgramState.h"
#include "platform/Strings.h"
#include "platform/ui/AliveWait.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/MessageTranslation.h"
#include "platform/ui/PrintServer.h"
#include "platform/ui/detail/WndImpl.h"
#include "resources/ResourceIds.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Small enough that a slow network moves one within the bound.
constexpr std::size_t kChunk = 16 * 1024;
// A job this quick shows no box.
constexpr milliseconds kBoxDelay(400);
// The window's thread gives up a little after the sender should have.
constexpr milliseconds kGrace(2000);

// What the sender and the window's thread share; the sender keeps it alive after a cancelled wait.
struct JobState {
    JobState() = default;
    JobState(const JobState&) = delete;
    JobState& operator=(const JobState&) = delete;
    ~JobState() {
        if (fd >= 0) ::close(fd);
    }

    // Set before the sender starts.
    CPrintJob job;
    int fd = -1;
    off_t size = 0;
    bool interactive = false;
    milliseconds silence{0};
    milliseconds cleanup{0};

    std::mutex mutex;
    std::condition_variable changed;
    milliseconds bound{0};  // silence, or cleanup while a failed job is withdrawn
    Clock::time_point lastHeard;
    off_t sent = 0;
    bool cancelled = false;
    bool withdrawing = false;
    bool silent = false;
    bool done = false;
    std::string server;
    CPrintJobResult result;
    // A password is asked for by the sender and answered on the window's thread.
    int passwordAsks = 0;
    bool passwordWanted = false;
    std::string user;
    std::string password;
};

void Heard(JobState& s) {
    const std::lock_guard<std::mutex> lock(s.mutex);
    s.lastHeard = Clock::now();
}

int StillWaiting(http_t*, void* data) {
    auto& s = *static_cast<JobState*>(data);
    const std::lock_guard<std::mutex> lock(s.mutex);
    if (s.cancelled && !s.withdrawing) return 0;
    if (Clock::now() - s.lastHeard < s.bound) return 1;
    s.silent = true;
    return 0;
}

// libcups asks on the sender's thread; the window's thread shows the box. A second question means
// the server did not take the answer: that is told, not asked again.
const char* AskPassword(const char*, http_t*, const char*, const char*, void* data) {
    auto& s = *static_cast<JobState*>(data);
    std::unique_lock<std::mutex> lock(s.mutex);
    if (s.passwordAsks++ > 0 || !s.interactive || s.cancelled) return nullptr;
    s.user = cupsUser();
    s.passwordWanted = true;
    s.changed.notify_all();
    s.changed.wait(lock, [&] { return !s.passwordWanted || s.cancelled; });
    s.lastHeard = Clock::now();
    if (s.cancelled || s.password.empty()) return nullptr;
    cupsSetUser(s.user.c_str());
    return s.password.c_str();
}

bool SendDocument(http_t* http, JobState& s, std::string& failure) {
    std::unique_ptr<char[]> buffer(new char[kChunk]);
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(s.fd, buffer.get(), kChunk, at);
        if (n < 0) failure = std::generic_category().message(errno);
        if (n <= 0) return n == 0;
        if (cupsWriteRequestData(http, buffer.get(), static_cast<size_t>(n)) != HTTP_STATUS_CONTINUE)
            return false;
        at += n;
        const std::lock_guard<std::mutex> lock(s.mutex);
        s.sent = at;
        s.lastHeard = Clock::now();
    }
}

CPrintJobResult::Status FailureOf(http_t* http, JobState& s) {
    const std::lock_guard<std::mutex> lock(s.mutex);
    if (s.cancelled) return CPrintJobResult::kCancelled;
    if (s.silent) return CPrintJobResult::kNoAnswer;
    const ipp_status_t error = cupsLastError();
    if (s.passwordAsks > 0 &&
        (error == IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED || error == IPP_STATUS_ERROR_NOT_AUTHORIZED ||
         error == IPP_STATUS_ERROR_FORBIDDEN))
        return s.passwordAsks > 1 ? CPrintJobResult::kPasswordRefused : CPrintJobResult::kNeedsPassword;
    return httpGetStatus(http) == HTTP_STATUS_ERROR ? CPrintJobResult::kBroken : CPrintJobResult::kRefused;
}

// A job the server made but did not take whole is cancelled there, within the question's bound.
void Withdraw(http_t* http, JobState& s, int id) {
    {
        const std::lock_guard<std::mutex> lock(s.mutex);
        if (s.silent) return;
        s.withdrawing = true;
        s.bound = s.cleanup;
        s.lastHeard = Clock::now();
    }
    cupsCancelJob2(http, s.job.queue.c_str(), id, 0);
}

CPrintJobResult Send(JobState& s) {
    // libcups keeps its settings per thread: these are this sender's alone.
    cupsSetPasswordCB2(AskPassword, &s);
    const std::string host = cupsServer();
    const int port = ippPort();
    CPrintJobResult result;
    result.server = PrintServerName(host, port);
    {
        const std::lock_guard<std::mutex> lock(s.mutex);
        s.server = result.server;
    }
    http_t* http = httpConnect2(host.c_str(), port, nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                static_cast<int>(s.silence.count()), nullptr);
    if (!http) {
        result.status = CPrintJobResult::kUnreachable;
        return result;
    }
    Heard(s);
    httpSetTimeout(http, 0.25, StillWaiting, &s);
    std::vector<cups_option_t> options;
    for (const auto& [name, value] : s.job.options)
        options.push_back({const_cast<char*>(name.c_str()), const_cast<char*>(value.c_str())});
    const char* queue = s.job.queue.c_str();
    const int id =
        cupsCreateJob(http, queue, s.job.title.c_str(), static_cast<int>(options.size()), options.data());
    std::string failure;
    const bool accepted =
        id > 0 &&
        cupsStartDocument(http, queue, id, s.job.title.c_str(), CUPS_FORMAT_PDF, 1) == HTTP_STATUS_CONTINUE &&
        SendDocument(http, s, failure) && cupsFinishDocument(http, queue) <= IPP_STATUS_OK_EVENTS_COMPLETE;
    if (accepted) {
        result.status = CPrintJobResult::kAccepted;
    } else {
        if (!failure.empty()) {
            result.status = CPrintJobResult::kBroken;
            result.reason = failure;
        } else {
            result.status = FailureOf(http, s);
            // A refusal in HTTP's words leaves the last IPP status as it was.
            result.reason = cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE ? cupsLastErrorString()
                                                                            : httpStatus(httpGetStatus(http));
        }
        if (id > 0) Withdraw(http, s, id);
    }
    httpClose(http);
    return result;
}

// The wait drawn for the user: the queue, how much of the document went, and Cancel (Escape and
// the close box too). Modal: the other windows repaint but take no clicks meanwhile.
class ProgressBox : public QDialog {
public:
    ProgressBox(const std::string& queue, std::function<void()> cancel)
        : QDialog(ui_detail::DialogParent(nullptr)), m_cancel(std::move(cancel)) {
        setObjectName(QString::number(kPrintProgressDialogId));
        const QString text = QString::fromStdString(AfxFormatString1(IDS_PRINT_SENDING, queue));
        setWindowTitle(text);
        setWindowModality(Qt::ApplicationModal);
        auto* layout = new QVBoxLayout(this);
        auto* label = new QLabel(text, this);
        label->setMinimumWidth(280);
        layout->addWidget(label);
        m_bar = new QProgressBar(this);
        m_bar->setRange(0, 1000);
        layout->addWidget(m_bar);
        auto* button = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
        connect(button, &QPushButton::clicked, this, [this] { m_cancel(); });
        layout->addWidget(button, 0, Qt::AlignHCenter);
        show();
    }
    void Show(off_t sent, off_t size) {
        m_bar->setValue(size > 0 ? static_cast<int>(std::min<off_t>(1000, sent * 1000 / size)) : 0);
    }
    void reject() override { m_cancel(); }

private:
    std::function<void()> m_cancel;
    QProgressBar* m_bar = nullptr;
};

// The program's own box for the server's question, once per job.
class PasswordDialog : public CDialog {
public:
    PasswordDialog(std::string prompt, std::string userName)
        : CDialog(IDD_PRINT_PASSWORD), user(std::move(userName)), m_prompt(std::move(prompt)) {}
    std::string user;
    std::string password;

protected:
    BOOL OnInitDialog() override {
        SetDlgItemText(IDC_PRINT_PASSWORD_PROMPT, m_prompt);
        SetDlgItemText(IDC_PRINT_USER, user);
        CDialog::OnInitDialog();
        // The name is known most often: the password is what is typed first.
        if (CWnd* edit = GetDlgItem(user.empty() ? IDC_PRINT_USER : IDC_PRINT_PASSWORD)) GotoDlgCtrl(edit);
        return FALSE;
    }
    void OnOK() override {
        user = GetDlgItemText(IDC_PRINT_USER);
        password = GetDlgItemText(IDC_PRINT_PASSWORD);
        CDialog::OnOK();
    }

private:
    std::string m_prompt;
};

void AnswerPassword(JobState& s) {
    std::string user, server;
    {
        const std::lock_guard<std::mutex> lock(s.mutex);
        user = s.user;
        server = s.server;
    }
    PasswordDialog box(AfxFormatString2(IDS_PRINT_PASSWORD_PROMPT, server, s.job.queue), user);
    const bool given = box.DoModal() == IDOK;
    const std::lock_guard<std::mutex> lock(s.mutex);
    if (given) {
        s.user = box.user;
        s.password = box.password;
    }
    s.passwordWanted = false;
    s.lastHeard = Clock::now();
    s.changed.notify_all();
}

void Cancel(JobState& s) {
    const std::lock_guard<std::mutex> lock(s.mutex);
    s.cancelled = true;
    s.changed.notify_all();
}

// The window's side: the box when the wait lasts, the password box when the server asks, and the
// end of the wait when the sender is done, the user cancels or the sender overstays its bound.
CPrintJobResult Watch(JobState& s) {
    const CModalLoopScope modal;
    DialogRunner* runner = DialogRunner::Active();
    if (DialogScript script; runner && runner->TakeScript(kPrintProgressDialogId, script)) {
        runner->RecordDialog({kPrintProgressDialogId, IDCANCEL, true, false});
        Cancel(s);
    }
    const bool boxAllowed = s.interactive && !runner;
    std::unique_ptr<ProgressBox> box;
    const Clock::time_point start = Clock::now();
    for (;;) {
        std::unique_lock<std::mutex> lock(s.mutex);
        if (s.done) return s.result;
        if (s.cancelled) break;
        if (s.passwordWanted) {
            lock.unlock();
            AnswerPassword(s);
            continue;
        }
        if (Clock::now() - s.lastHeard > s.bound + kGrace) {
            s.cancelled = true;
            s.changed.notify_all();
            CPrintJobResult late;
            late.status = CPrintJobResult::kNoAnswer;
            late.server = s.server;
            return late;
        }
        s.changed.wait_for(lock, milliseconds(15));
        const off_t sent = s.sent;
        lock.unlock();
        if (!box && boxAllowed && Clock::now() - start >= kBoxDelay)
            box = std::make_unique<ProgressBox>(s.job.queue, [&s] { Cancel(s); });
        if (box) box->Show(sent, s.size);
        AfxTurnWindowEvents(box != nullptr);
    }
    const std::lock_guard<std::mutex> lock(s.mutex);
    CPrintJobResult cancelled;
    cancelled.status = CPrintJobResult::kCancelled;
    cancelled.server = s.server;
    return cancelled;
}

}  // namespace

CProgramSlot<int>& AfxPrintJobSilenceSlot() {
    static auto& slot = *new CProgramSlot<int>([] { return 20000; });
    return slot;
}

CPrintJobResult SubmitPrintJob(const CPrintJob& job, int pdf) {
    auto state = std::make_shared<JobState>();
    JobState& s = *state;
    s.job = job;
    // Somebody answers a box: a person at the window, or a test's script.
    s.interactive = !AfxIsUnattended() &&
                    (DialogRunner::Active() || qobject_cast<QApplication*>(QCoreApplication::instance()));
    s.silence = milliseconds(std::max(1, AfxPrintJobSilenceSlot().Get()));
    s.cleanup = milliseconds(std::max(1, AfxPrintServerTimeoutSlot().Get()));
    s.bound = s.silence;
    s.lastHeard = Clock::now();
    // The sender reads a descriptor of its own: it may outlive this wait.
    s.fd = ::fcntl(pdf, F_DUPFD_CLOEXEC, 0);
    CPrintJobResult failed;
    if (s.fd < 0 || (s.size = ::lseek(s.fd, 0, SEEK_END)) < 0) {
        failed.reason = std::generic_category().message(errno);
        return failed;
    }
    try {
        std::thread([state] {
            CPrintJobResult result = Send(*state);
            const std::lock_guard<std::mutex> lock(state->mutex);
            state->result = std::move(result);
            state->done = true;
            state->changed.notify_all();
        }).detach();
    } catch (const std::system_error& error) {
        failed.reason = error.what();
        return failed;
    }
    return Watch(s);
}
