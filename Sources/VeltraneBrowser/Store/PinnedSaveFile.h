#pragma once
// A file saved whole over one name in a folder held open from the start: written beside the name
// under a name of its own, then renamed over it. Neither step follows a link at the name, and the
// folder is the one opened first, whatever its path leads to by then: what is replaced is what
// was looked at, even when someone swaps the name for a link while the file is written.
//
//   PinnedSaveFile file(path);                     // no link in its last part: resolve it first
//   if (file.open() != PinnedSaveFile::Status::ok) ...
//   file.device().write(bytes);
//   file.commit();                                 // or cancel(); the destructor cancels too

#include <QFile>
#include <QString>

#include <sys/types.h>

class PinnedSaveFile {
public:
    enum class Status {
        ok,
        notAFile,   // the name holds a link, device, pipe, socket or folder
        moved,      // the folder's path leads to another folder than the one written in
        failed,     // the system refused: error() and errorString() say why
    };

    explicit PinnedSaveFile(const QString &path);
    ~PinnedSaveFile();
    PinnedSaveFile(const PinnedSaveFile &) = delete;
    PinnedSaveFile &operator=(const PinnedSaveFile &) = delete;

    // Opens the folder, looks at what the name holds (nothing or a plain file) and makes the file
    // to write, with the permissions of the file it replaces.
    Status open();
    // Where the bytes go; unbuffered, so that a write the disk refuses fails at once.
    QFile &device() { return m_file; }
    // Puts the written file in the name's place if the name still holds nothing or a plain file
    // and the folder's path still leads to the folder written in; else the written file goes.
    Status commit();
    // Removes the written file; the name keeps what it held.
    void cancel();

    QString folderPath() const { return m_folderPath; }
    int error() const { return m_error; }
    QString errorString() const { return m_errorString; }

private:
    Status fail(int error);
    // What the name holds: nothing or a plain file is ok; a plain file's permissions go to `permissions`.
    Status lookAtName(mode_t *permissions = nullptr);

    QString m_folderPath;
    QString m_name;
    QString m_temp;   // the written file's own name in the folder, empty once gone
    QFile m_file;
    int m_folder = -1;
    int m_error = 0;
    QString m_errorString;
    dev_t m_folderDevice = 0;
    ino_t m_folderInode = 0;
};
