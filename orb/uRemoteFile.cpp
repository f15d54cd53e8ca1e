// The hand-written operations of RemoteFile: upload and download of the
// contents over a data connection, and the opening and closing of the local
// files they work on.
//
// A transfer is one file-transfer request, which asks the object's server
// for a data address, then a TCP connection to that address over which a
// filter moves the bytes in acknowledged chunks. A download that starts its
// target afresh writes it as every output is written; one that keeps what
// is there receives the contents into a temporary file first and copies
// them onto the target once the transfer has succeeded.
#include "orb/RemoteFile.h"

#include "foundation/ExceptionHandler.h"
#include "foundation/LocalNames.h"
#include "orb/FileRequest.h"
#include "orb/Implementation.h"
#include "orb/ORB_admin.h"
#include "orb/RFFilter.h"
#include "orb/SOCK_Stream.h"
#include "platform/FileDescriptor.h"
#include "platform/FileInfo.h"
#include "platform/FileOperations.h"
#include "platform/FileReplacement.h"
#include "platform/Sockets.h"
#include "platform/TemporaryDirectory.h"


#include <cstring>
#include <string>

namespace {

void postSystemError() {
    currentExceptionHandler().add(systemErrorMessage());
}

} // namespace

// The transfer state lives exactly as long as one transfer.
class FtpStateScope {
public:
    FtpStateScope(RemoteFile_proxy& proxy, const PathName& path, const char* openMode)
        : proxy_(proxy) {
        delete proxy_.ftpState_;
        proxy_.ftpState_ = new RemoteFile_proxy::AbstractFtpState(path, openMode);
    }
    ~FtpStateScope() {
        delete proxy_.ftpState_;
        proxy_.ftpState_ = nullptr;
    }
    FtpStateScope(const FtpStateScope&) = delete;
    FtpStateScope& operator=(const FtpStateScope&) = delete;

private:
    RemoteFile_proxy& proxy_;
};

RemoteFile_proxy::AbstractFtpState::AbstractFtpState(const PathName& path, const char* openMode)
    : path(path), openMode(openMode != nullptr ? openMode : "") {
    // Local files are always opened in binary mode.
    if (this->openMode.indexOf('b') < 0) {
        this->openMode += "b";
    }
}

RemoteFile_proxy::AbstractFtpState::~AbstractFtpState() = default;

std::FILE* RemoteFile_proxy::openLocal(int failureNumber) {
    if (ftpState_ == nullptr) {
        return nullptr;
    }
    std::FILE* file = std::fopen(ftpState_->path.fullName(), ftpState_->openMode.chars());
    if (file == nullptr) {
        postSystemError();
        currentExceptionHandler().add(ERROR, failureNumber) << shownLocalName(ftpState_->path.fullName());
    }
    return file;
}

std::FILE* RemoteFile_proxy::openSource() {
    return openLocal(10201);
}

std::FILE* RemoteFile_proxy::openTarget() {
    return openLocal(10202);
}

int RemoteFile_proxy::closeFile(std::FILE* file, int success) {
    if (std::fclose(file) != 0) {
        postSystemError();
        return 0;
    }
    return success;
}

int copyFileContents(std::FILE* from, std::FILE* to) {
    unsigned char block[RFFilter::maxChunk];
    for (;;) {
        const size_t n = std::fread(block, 1, sizeof block, from);
        if (n == 0) {
            break;
        }
        for (size_t done = 0; done < n;) {
            const size_t written = std::fwrite(block + done, 1, n - done, to);
            // A write that takes nothing would take nothing again.
            if (written == 0) {
                postSystemError();
                return -1;
            }
            done += written;
        }
    }
    if (std::ferror(from)) {
        postSystemError();
    }
    return std::feof(from) ? 0 : -1;
}

int RemoteFile_proxy::transfer(int direction, int transferMode, std::FILE* file) {
    FileRequest request(obid(), direction, transferMode);
    if (request.invoke() != 0 || !request.ready() || request.dataAddress() == nullptr) {
        return -1;
    }
    SOCK_Stream socket;
    if (socket.connect(request.dataAddress()->inetAddr(), platform::inetFamily, 0) != 0) {
        postSystemError();
        currentExceptionHandler().add(ERROR, 120013);
        return -1;
    }
    RFFilter* filter = RFFilter::create(transferMode, file, socket);
    if (filter == nullptr) {
        socket.close();
        return -1;
    }
    // A data port that stops answering ends the transfer after the call
    // time-out of the object's server, as a call to it would.
    const Implementation* server = ORB_admin::instance().knownImplementation(obid().user1);
    filter->limitWait(server != nullptr ? server->timeoutMilliseconds() : 60000);
    int last;
    if (direction == FileRequest::download) {
        do {
            filter->receiveChunk();
            last = filter->writeHeader(0);
        } while (last == RFFilter::moreChunks);
    } else {
        do {
            filter->sendChunk();
            uint32_t length = 0;
            last = filter->readHeader(length);
        } while (last == RFFilter::moreChunks);
    }
    delete filter;
    socket.close();
    return last == RFFilter::lastChunk ? 0 : -1;
}

int RemoteFile_proxy::upLoad(const PathName& path, int transferMode, const char* openMode) {
    FtpStateScope scope(*this, path, openMode);
    std::FILE* source = openSource();
    if (source == nullptr) {
        return -1;
    }
    const int ok = transfer(FileRequest::upload, transferMode, source) == 0;
    return closeFile(source, ok) != 0 ? 0 : -1;
}

int RemoteFile_proxy::checkTarget() {
    const char* target = ftpState_->path.fullName();
    const char* mode = ftpState_->openMode.chars();
    const bool creates = mode[0] == 'w' || mode[0] == 'a';
    if (mode[0] != 'r' && !creates) {
        // A mode the C library refuses: it fails here as it would later,
        // before anything is opened.
        if (std::FILE* file = std::fopen(target, mode)) {
            std::fclose(file);
            return 0;
        }
    } else {
        const bool reads = mode[0] == 'r' || std::strchr(mode, '+') != nullptr;
        const bool writes = creates || std::strchr(mode, '+') != nullptr;
        const int flags = (reads ? platform::fileRead : 0) | (writes ? platform::fileWrite : 0);
        const int descriptor = platform::openFile(target, flags);
        if (descriptor >= 0) {
            platform::closeFile(descriptor);
            return 0;
        }
    }
    postSystemError();
    currentExceptionHandler().add(ERROR, 10202) << shownLocalName(ftpState_->path.fullName());
    return -1;
}

int RemoteFile_proxy::replaceByDownload(int transferMode) {
    const PathName& path = ftpState_->path;
    platform::BesideFile output(path.fullName(), 0666);
    std::FILE* received = platform::openStream(platform::duplicateDescriptor(output.descriptor()), "wb");
    if (received == nullptr) {
        postSystemError();
        currentExceptionHandler().add(ERROR, 10202) << shownLocalName(path.fullName());
        return -1;
    }
    int ok = transfer(FileRequest::download, transferMode, received) == 0;
    ok = closeFile(received, ok);
    if (ok && output.commit() != 0) {
        postSystemError();
        currentExceptionHandler().add(ERROR, 10202) << shownLocalName(path.fullName());
        ok = 0;
    }
    return ok ? 0 : -1;
}

int RemoteFile_proxy::addByDownload(int transferMode) {
    if (checkTarget() != 0) {
        return -1;
    }
    // In the temporary directory, among the files removed however the
    // program ends.
    platform::PendingFile temporary;
    const int descriptor =
        platform::createBeside(platform::systemTemporaryDirectory() + "/download", 0600, temporary);
    std::FILE* received = platform::openStream(descriptor, "wb+");
    if (received == nullptr) {
        postSystemError();
        currentExceptionHandler().add(ERROR, 10202) << shownLocalName(ftpState_->path.fullName());
        return -1;
    }
    int ok = transfer(FileRequest::download, transferMode, received) == 0;
    if (ok && (std::fflush(received) != 0 || std::fseek(received, 0, SEEK_SET) != 0)) {
        postSystemError();
        ok = 0;
    }
    if (ok) {
        std::FILE* file = openTarget();
        if (file == nullptr) {
            ok = 0;
        } else {
            if (copyFileContents(received, file) != 0) {
                ok = 0;
            }
            ok = closeFile(file, ok);
        }
    }
    std::fclose(received);
    return ok ? 0 : -1;
}

int RemoteFile_proxy::downLoad(const PathName& path, int transferMode, const char* openMode) {
    FtpStateScope scope(*this, path, openMode);
    // A mode that starts the file afresh writes as every output does
    // (platform/FileReplacement.h); one that keeps what is there gets the
    // contents added once all have arrived.
    const char mode = ftpState_->openMode.chars()[0];
    if (mode == 'w' || (mode == 'a' && platform::filePresence(path.fullName()) == platform::Presence::Missing)) {
        return replaceByDownload(transferMode);
    }
    return addByDownload(transferMode);
}
