// The second settings file, "NOBARIK2.SET", beside NOBARIK.SET: the course choices
// (core/course.h) as lines of "key=value" text, so that later choices can be added without
// breaking an older program's file. Read and saved by the rules of NOBARIK.SET: only a regular
// file, never through a link, never blocking, a bounded size; saved into a new file renamed
// over the old one; the own folder first, else the class's folder.
#pragma once
#include "core/course.h"
#include "core/settingsfile.h"

#include <QByteArray>
#include <QString>

constexpr int kCourseFileMaxSize = 4096;

// The file's text for `c`.
QByteArray encodeCourse(const CourseSettings& c);
// The choices that `bytes` hold: a key missing, unknown or with a value out of range keeps its
// default. `usedFile` false when the bytes are no such file at all (then every default).
CourseSettings decodeCourse(const QByteArray& bytes, bool* usedFile = nullptr);

// Path of the file in `dir`; the bare name when `dir` is empty.
QString courseFilePath(const QString& dir);
CourseSettings readCourseFile(const QString& path, bool* usedFile = nullptr);
// The own folder's file when anything of that name is there, else the class folder's.
CourseSettings readStartupCourse(const QString& ownDir, const QString& classDir,
                                 bool* usedFile = nullptr, QString* unusable = nullptr);
SaveResult saveCourseFile(const QString& path, const CourseSettings& c);
