# Compile-time savers shared by the library, the tests and the benchmarks.
# Almost every file parses the same Qt, Qwt, GoogleTest and standard headers:
# precompiled once per target, and with several test files compiled as one
# unit, a clean build costs a fraction of what it did. Neither changes what is
# built; VELORIX_UNITY=OFF goes back to one unit per file (for a tool that
# wants them, or to find a clash between two files quickly).
option(VELORIX_PCH "Precompile the common headers" ON)
option(VELORIX_UNITY "Compile several source files as one unit" ON)
set(VELORIX_UNITY_BATCH 12 CACHE STRING "Source files per unity unit")

# The headers that most files of the library include. Not the Qt module
# headers whole: a precompiled header costs every unit its loading, and those
# are twice the size for little gain.
set(VELORIX_PCH_CORE
  <algorithm> <array> <cmath> <cstdio> <cstdlib> <cstring> <functional> <limits>
  <map> <memory> <set> <string> <utility> <vector>
  <QAction> <QApplication> <QByteArray> <QCheckBox> <QCloseEvent> <QColor> <QDebug>
  <QDialog> <QDir> <QFile> <QFileDialog> <QFileInfo> <QFrame> <QGridLayout>
  <QHBoxLayout> <QHash> <QIcon> <QLabel> <QList> <QListWidget> <QMenu> <QObject>
  <QPainter> <QPixmap> <QPointer> <QPushButton> <QRegularExpression> <QStackedWidget>
  <QStatusBar> <QString> <QStringList> <QTabWidget> <QToolBar> <QToolButton>
  <QVBoxLayout> <QVector> <QWidget>)
# What the tests add: the test framework and Qt's test helpers.
set(VELORIX_PCH_TESTS ${VELORIX_PCH_CORE}
  <gtest/gtest.h> <gmock/gmock.h> <QMessageBox> <QSignalSpy> <QTemporaryDir> <QTest>)
set(VELORIX_PCH_BENCH ${VELORIX_PCH_CORE} <benchmark/benchmark.h>)

function(velorix_precompile target)
  if(VELORIX_PCH)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

function(velorix_precompile_like target donor)
  if(VELORIX_PCH)
    target_precompile_headers(${target} REUSE_FROM ${donor})
  endif()
endfunction()

function(velorix_unity target)
  if(VELORIX_UNITY)
    set_target_properties(${target} PROPERTIES
      UNITY_BUILD ON UNITY_BUILD_MODE BATCH UNITY_BUILD_BATCH_SIZE ${VELORIX_UNITY_BATCH})
    # GCC takes the files that a unit includes for headers, and warns of every
    # test fixture in an anonymous namespace as if a header declared it.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
endfunction()
