// The hand-written operations of RemoteFile: upload and download of the
// contents over a data connection, and the opening and closing of the local
// files they work on.
//
// A transfer is one file-transfer request, which asks the object's server
// for a data address, then a TCP connection to that address over which a
// filter moves the bytes in acknowledged chunks. A download never writes
// into its target before all the contents have arrived: they are received
// into a temporary file beside the target, which replaces the target (for a
// mode that starts it afresh) or is copied onto it (for a mode that keeps
// what is there) once the transfer has succeeded.
#include "orb/RemoteFile.h"

#include "foundation/ExceptionHandler.h"
#include "foundation/TemporaryFiles.h"
#include "orb/FileRequest.h"
#include "orb/Implementation.h"
#include "orb/ORB_admin.h"
#include "orb/RFFilter.h"
#include "orb/SOCK_Stream.h"
#include "platform/FileDescriptor.h"
#include "platform/FileInfo.h"
#include "platform/FileOperations.h"
#include "platform/Sockets.h"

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
        currentExceptionHandler().add(ERROR, failureNumber) << ftpState_->path;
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
        // A missing target that the mode would create is tested by the
        // temporary file made beside it.
        if (creates && platform::filePresence(target) == platform::Presence::Missing) {
            return 0;
        }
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
    currentExceptionHandler().add(ERROR, 10202) << ftpState_->path;
    return -1;
}

int RemoteFile_proxy::installDownload(const PathName& temporary, std::FILE* received) {
    const std::string target = ftpState_->path.fullName();
    int ok = 1;
    if (std::fflush(received) != 0) {
        postSystemError();
        ok = 0;
    }
    // A mode that starts the file afresh gets the new file in its place, so
    // that no reader ever sees a part of it; a link or a device keeps its
    // identity and is written through.
    platform::FileInfo info;
    const bool exists = platform::readFileInfo(target, info, false) == 0;
    const bool replace = ftpState_->openMode.chars()[0] == 'w' &&
                         (!exists || info.kind == platform::FileKind::Regular);
    if (replace) {
        ok = closeFile(received, ok);
        if (ok) {
            platform::changeMode(temporary.fullName(),
                                 exists ? info.mode : platform::newFileMode());
            if (platform::replaceWithFinishedFile(temporary.fullName(), target) != 0) {
                postSystemError();
                currentExceptionHandler().add(ERROR, 10202) << ftpState_->path;
                ok = 0;
            }
        }
        if (!ok) {
            platform::removeFile(temporary.fullName());
        }
        return ok ? 0 : -1;
    }
    if (ok && std::fseek(received, 0, SEEK_SET) != 0) {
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
    platform::removeFile(temporary.fullName());
    return ok ? 0 : -1;
}

int RemoteFile_proxy::downLoad(const PathName& path, int transferMode, const char* openMode) {
    FtpStateScope scope(*this, path, openMode);
    if (checkTarget() != 0) {
        return -1;
    }
    const PathName temporary = temporaryFileName(path.dir(), "ftp");
    std::FILE* received = std::fopen(temporary.fullName(), "wb+");
    if (received == nullptr) {
        postSystemError();
        currentExceptionHandler().add(ERROR, 10202) << path;
        platform::removeFile(temporary.fullName());
        return -1;
    }
    if (transfer(FileRequest::download, transferMode, received) != 0) {
        std::fclose(received);
        platform::removeFile(temporary.fullName());
        return -1;
    }
    return installDownload(temporary, received);
}
