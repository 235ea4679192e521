// Placeholder until the file is written: every read gives the defaults, no save is made.
#include "core/coursefile.h"

QByteArray encodeCourse(const CourseSettings&) {
    return {};
}
CourseSettings decodeCourse(const QByteArray&, bool* usedFile) {
    if (usedFile) *usedFile = false;
    return {};
}
QString courseFilePath(const QString& dir) {
    return dir.isEmpty() ? QStringLiteral("NOBARIK2.SET") : dir + QStringLiteral("/NOBARIK2.SET");
}
CourseSettings readCourseFile(const QString&, bool* usedFile) {
    if (usedFile) *usedFile = false;
    return {};
}
CourseSettings readStartupCourse(const QString&, const QString&, bool* usedFile, QString* unusable) {
    if (usedFile) *usedFile = false;
    if (unusable) unusable->clear();
    return {};
}
SaveResult saveCourseFile(const QString&, const CourseSettings&) {
    return SaveResult::Failed;
}
