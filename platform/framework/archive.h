#pragma once
// The stream a document is saved into and loaded from, and which way it goes.

class QIODevice;

class CArchive {
public:
    enum Mode { load, store };
    CArchive(QIODevice* file, Mode mode) : m_file(file), m_mode(mode) {}
    bool IsStoring() const { return m_mode == store; }
    bool IsLoading() const { return m_mode == load; }
    QIODevice* GetFile() const { return m_file; }

private:
    QIODevice* m_file;
    Mode m_mode;
};
