// What the built plug-in library offers the host to link against: its dynamic
// symbol table, read straight from the ELF file. The host reaches the module
// only through the two plug-in entry points; everything else stays inside.
#include <QFile>
#include <QtTest>

#include <cstring>
#include <elf.h>

namespace {

struct DynamicSymbol
{
    QByteArray name;
    unsigned char type = STT_NOTYPE;
    unsigned char binding = STB_LOCAL;
    unsigned char visibility = STV_DEFAULT;
    bool defined = false;
};

// A record of type T at the given offset of the image, when it lies inside.
template <typename T> bool readAt(const QByteArray &image, quint64 offset, T *record)
{
    if (offset > quint64(image.size()) || quint64(image.size()) - offset < sizeof(T))
        return false;
    std::memcpy(record, image.constData() + offset, sizeof(T));
    return true;
}

// The entries of the .dynsym section of a 64-bit ELF file of this machine's
// byte order; on a file that is not one, false with the reason.
bool readDynamicSymbols(const QString &path, QVector<DynamicSymbol> *symbols, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    const QByteArray image = file.readAll();

    Elf64_Ehdr header;
    if (!readAt(image, 0, &header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 ||
        header.e_ident[EI_DATA] != (Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? ELFDATA2LSB : ELFDATA2MSB) ||
        header.e_shentsize != sizeof(Elf64_Shdr)) {
        *error = QStringLiteral("not a 64-bit ELF file of this machine");
        return false;
    }
    auto section = [&](quint64 index, Elf64_Shdr *out) {
        return index < header.e_shnum &&
               readAt(image, header.e_shoff + index * sizeof(Elf64_Shdr), out);
    };

    for (quint64 i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr dynsym;
        if (!section(i, &dynsym)) {
            *error = QStringLiteral("section header %1 lies outside the file").arg(i);
            return false;
        }
        if (dynsym.sh_type != SHT_DYNSYM)
            continue;
        Elf64_Shdr strings;
        if (dynsym.sh_entsize != sizeof(Elf64_Sym) || !section(dynsym.sh_link, &strings) ||
            strings.sh_offset > quint64(image.size()) ||
            quint64(image.size()) - strings.sh_offset < strings.sh_size) {
            *error = QStringLiteral("malformed .dynsym section");
            return false;
        }
        const char *names = image.constData() + strings.sh_offset;
        // Entry 0 is the null symbol.
        for (quint64 n = 1; n < dynsym.sh_size / sizeof(Elf64_Sym); ++n) {
            Elf64_Sym entry;
            if (!readAt(image, dynsym.sh_offset + n * sizeof(Elf64_Sym), &entry) ||
                entry.st_name >= strings.sh_size) {
                *error = QStringLiteral("symbol %1 lies outside its tables").arg(n);
                return false;
            }
            DynamicSymbol symbol;
            symbol.name = QByteArray(
                names + entry.st_name,
                int(qstrnlen(names + entry.st_name, uint(strings.sh_size - entry.st_name))));
            symbol.type = ELF64_ST_TYPE(entry.st_info);
            symbol.binding = ELF64_ST_BIND(entry.st_info);
            symbol.visibility = ELF64_ST_VISIBILITY(entry.st_other);
            symbol.defined = entry.st_shndx != SHN_UNDEF;
            symbols->append(symbol);
        }
        return true;
    }
    *error = QStringLiteral("no .dynsym section");
    return false;
}

} // namespace

class tst_PluginExports : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void exportsOnlyTheEntryPoints();
    void entryPoint_data();
    void entryPoint();
    void importsTheHostServices_data();
    void importsTheHostServices();

private:
    const DynamicSymbol *find(const QByteArray &name) const;

    QVector<DynamicSymbol> m_symbols;
};

void tst_PluginExports::initTestCase()
{
    QString error;
    QVERIFY2(readDynamicSymbols(QStringLiteral(KESTRAVA_PLUGIN_FILE), &m_symbols, &error),
             qPrintable(error));
}

const DynamicSymbol *tst_PluginExports::find(const QByteArray &name) const
{
    for (const DynamicSymbol &symbol : m_symbols) {
        if (symbol.name == name)
            return &symbol;
    }
    return nullptr;
}

// Every symbol the library defines for others to bind to, of any kind
// (functions, data, vtables, type information, inline functions).
void tst_PluginExports::exportsOnlyTheEntryPoints()
{
    QByteArrayList exported;
    for (const DynamicSymbol &symbol : qAsConst(m_symbols)) {
        if (symbol.defined && symbol.binding != STB_LOCAL)
            exported.append(symbol.name);
    }
    std::sort(exported.begin(), exported.end());
    const QByteArrayList expected{"qt_plugin_instance", "qt_plugin_query_metadata"};
    QVERIFY2(exported == expected,
             qPrintable(QStringLiteral("%1 exported symbols, beginning with: %2")
                            .arg(exported.size())
                            .arg(QString::fromLatin1(exported.mid(0, 12).join(' ')))));
}

void tst_PluginExports::entryPoint_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("instance") << QByteArray("qt_plugin_instance");
    QTest::newRow("metadata") << QByteArray("qt_plugin_query_metadata");
}

// The host looks the entry points up by their unmangled names.
void tst_PluginExports::entryPoint()
{
    QFETCH(QByteArray, name);
    const DynamicSymbol *symbol = find(name);
    QVERIFY(symbol);
    QVERIFY(symbol->defined);
    QCOMPARE(int(symbol->type), int(STT_FUNC));
    QCOMPARE(int(symbol->binding), int(STB_GLOBAL));
    QCOMPARE(int(symbol->visibility), int(STV_DEFAULT));
}

void tst_PluginExports::importsTheHostServices_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("skin folder") << QByteArray("_ZN5KvGUI14GetSkinVersionEv");
    QTest::newRow("notifier") << QByteArray(
        "_ZN5KvGUI11KvSingletonINS_15KvMessageNotifyEE8InstanceEv");
}

// The module calls the host's libraries, which it links as shared libraries
// and never holds a copy of.
void tst_PluginExports::importsTheHostServices()
{
    QFETCH(QByteArray, name);
    const DynamicSymbol *symbol = find(name);
    QVERIFY(symbol);
    QVERIFY(!symbol->defined);
}

QTEST_GUILESS_MAIN(tst_PluginExports)
#include "tst_plugin_exports.moc"
