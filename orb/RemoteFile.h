// RemoteFile: handle, client proxy and interface descriptor of the remote
// interface RemoteFile, a remote object whose contents live with its server
// as a file (the file versions of the repository derive from it). They
// follow the pattern of the generated interfaces but are written by hand:
// the interface has no stubs, its two operations move the contents over a
// data connection of their own (uRemoteFile.cpp), and its proxy keeps the
// state of the transfer that is running.
#pragma once

#include <cstdio>

#include "foundation/PathName.h"
#include "foundation/String.h"
#include "orb/InterfaceDescriptor.h"
#include "orb/OBID.h"
#include "orb/ORB_proxy.h"

class ORB_istream;
class ORB_object;
class ORB_ostream;
class PackedObject;
class RemoteFile_proxy;

class RemoteFile {
public:
    // The transfer modes; both move the bytes unchanged.
    enum FileTransferMode : int { text = 0, binary = 1 };

    // The nil handle.
    RemoteFile() = default;
    // The one proxy of the identifier, found or made; nil for the nil identifier.
    explicit RemoteFile(const OBID& id);
    RemoteFile(RemoteFile_proxy* proxy);
    RemoteFile(const RemoteFile& other);
    // Narrowing: the reference's proxy when it is a RemoteFile_proxy, else nil.
    explicit RemoteFile(const ORB_object& reference);
    ~RemoteFile();

    // Each takes the new proxy before it releases the old one.
    RemoteFile& operator=(const RemoteFile& other);
    RemoteFile& operator=(RemoteFile_proxy* proxy);
    RemoteFile& operator=(const OBID& id);

    bool isNil() const { return proxy_ == nullptr; }
    // The proxy as it is, or null.
    RemoteFile_proxy* proxy() const { return proxy_; }
    // The proxy for use, or null: a proxy without an image of its own
    // (state 1) first takes the state it reports.
    RemoteFile_proxy* operator->() const;

private:
    RemoteFile_proxy* proxy_ = nullptr;
};

// The identifier (the nil one for nil), then on streams that carry images
// the packed image.
ORB_ostream& operator<<(ORB_ostream& s, const RemoteFile& handle);
// Reads the identifier and, when the stream is still good, takes its proxy
// (nil for the nil identifier) and the packed image behind a non-nil one,
// which is dropped when no proxy of this class resulted; on a stream error
// the handle is unchanged.
ORB_istream& operator>>(ORB_istream& s, RemoteFile& handle);

class RemoteFile_proxy : public virtual ORB_proxy {
public:
    // Entries "_packObject()" (0), "downLoad(...)" (index 2) and
    // "upLoad(...)" (index 1): positions and indexes differ, because the
    // file-transfer request names an operation by its direction. They serve
    // the usage listings of the Tcl class.
    static const InterfaceDescriptor descriptor;

    // Registers the factory of the interface; 1.
    static int registerFactory();
    // The factory: a new proxy bound to the identifier.
    static ORB_proxy* create(const OBID& id);

    // Binds the identifier with image state 2: the image has no fields, so
    // there is never anything to load.
    explicit RemoteFile_proxy(const OBID& id);
    // Deletes a transfer state left behind.
    ~RemoteFile_proxy() override;

    const std::type_info& typeInfo() const override;
    void* isA(const std::type_info& type) override;
    void* castTo(const std::type_info& type) override;
    void pack(PackedObject& image) override;
    void unpack(PackedObject& image) override;
    int loadImage() override;

    // The local file of the transfer opened with the transfer's open mode:
    // the source of an upload, the target of a download. Null (after SYSERR
    // and 10201 or 10202 with the path) when it cannot be opened, or when no
    // transfer runs. The proxies of the file versions inherit them.
    virtual std::FILE* openSource();
    virtual std::FILE* openTarget();
    // Closes the file; answers success, or 0 (after SYSERR) when the close
    // itself failed, since buffered bytes may have been lost with it.
    virtual int closeFile(std::FILE* file, int success);

    // Sends the local file to the object: 0, or -1 with the messages posted.
    int upLoad(const PathName& path, int transferMode, const char* openMode);
    // Fetches the object's contents into the local file: 0, or -1 with the
    // messages posted. A target that the mode starts afresh is written as
    // every output is (platform/FileReplacement.h); one that keeps what is
    // there takes the contents only once all have arrived. A failed
    // download leaves a regular file as it was.
    int downLoad(const PathName& path, int transferMode, const char* openMode);

    // The state of the transfer that is running: the local path and the
    // open mode, with "b" added when the caller's mode has none.
    class AbstractFtpState {
    public:
        AbstractFtpState(const PathName& path, const char* openMode);
        virtual ~AbstractFtpState();

        PathName path;
        String openMode;
    };

    // The result of the registration at static initialisation (1).
    static const int registration;

protected:
    // The part of a derived proxy: binds nothing, no transfer.
    RemoteFile_proxy();

private:
    // Sets and clears the transfer state around one transfer.
    friend class FtpStateScope;

    std::FILE* openLocal(int failureNumber);
    // Whether the download's target could take the contents, tested without
    // creating or truncating it: 0, or -1 after SYSERR and 10202.
    int checkTarget();
    // Moves the contents over the data connection of a ready request.
    int transfer(int direction, int transferMode, std::FILE* file);
    // The two ways of a download, as downLoad says: 0, or -1 with the
    // messages posted.
    int replaceByDownload(int transferMode);
    int addByDownload(int transferMode);

    AbstractFtpState* ftpState_ = nullptr;
};

// Copies the rest of from into to in blocks of 512 bytes: 0 when from was
// read to its end; -1 after SYSERR for a failed read or write.
int copyFileContents(std::FILE* from, std::FILE* to);
