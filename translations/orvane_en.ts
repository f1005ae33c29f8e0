<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="ru_RU">
<context>
    <name>orvane::ImageMapWindow</name>
    <message>
        <source>Карта прошивки</source>
        <translation>Firmware map</translation>
    </message>
    <message>
        <source>за концом файла</source>
        <translation>past the end of the file</translation>
    </message>
    <message>
        <source>пересекается</source>
        <translation>overlaps</translation>
    </message>
</context>
<context>
    <name>orvane::ImageDiffDialog</name>
    <message>
        <source>Сравнение прошивок</source>
        <translation>Firmware comparison</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>%1: было слева, стало справа</source>
        <translation>%1: old on the left, new on the right</translation>
    </message>
</context>
<context>
    <name>orvane::ops::MapImage</name>
    <message>
        <source>Не удалось загрузить таблицу перекодировки %1</source>
        <translation>cannot load the translation table %1</translation>
    </message>
    <message>
        <source>Не удалось открыть файл прошивки %1: %2</source>
        <translation>cannot open image %1: %2</translation>
    </message>
</context>
<context>
    <name>orvane::ops::DiffImages</name>
    <message>
        <source>Не удалось сравнить прошивки: %1</source>
        <translation>%1</translation>
    </message>
</context>
<context>
    <name>orvane::GlyphEditorDialog</name>
    <message>
        <source>Заполнение диапазона…</source>
        <translation>Filling the range…</translation>
    </message>
    <message>
        <source>Редактирование символов</source>
        <translation>Character editor</translation>
    </message>
    <message>
        <source>Символ:</source>
        <translation>Char:</translation>
    </message>
    <message>
        <source>Высота:</source>
        <translation>Height:</translation>
    </message>
    <message>
        <source>Предыдущий символ</source>
        <translation>Previous character</translation>
    </message>
    <message>
        <source>Следующий символ</source>
        <translation>Next character</translation>
    </message>
    <message>
        <source>Отступы</source>
        <translation>Margins</translation>
    </message>
    <message>
        <source>Сглаживание</source>
        <translation>Smoothing</translation>
    </message>
    <message>
        <source>Рисовать символы со сглаженными краями (сглаженные точки в шрифт не попадут)</source>
        <translation>Draw characters with smoothed edges (smoothed dots do not go into the font)</translation>
    </message>
    <message>
        <source>Загрузить картинку буквы из файла</source>
        <translation>Load picture</translation>
    </message>
    <message>
        <source>Выбрать шрифт</source>
        <translation>Choose font</translation>
    </message>
    <message>
        <source>Применить</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Применить выбранный шрифт</source>
        <translation>Apply chosen font</translation>
    </message>
    <message>
        <source>Восстановить</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Заполнить диапазон кодов</source>
        <translation>Fill code range</translation>
    </message>
    <message>
        <source>от</source>
        <translation>from</translation>
    </message>
    <message>
        <source>до</source>
        <translation>to</translation>
    </message>
    <message>
        <source>символами</source>
        <translation>with characters</translation>
    </message>
    <message>
        <source>Заполнить</source>
        <translation>Fill</translation>
    </message>
    <message>
        <source>Редактировать по точкам</source>
        <translation>Edit dot by dot</translation>
    </message>
    <message>
        <source>Шрифт</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>Высота картинки не может быть больше высоты шрифта</source>
        <translation>The picture cannot be higher than the font</translation>
    </message>
    <message>
        <source>Не удалось загрузить картинку из файла "%1": файл не читается или не является картинкой BMP или PNG</source>
        <translation>Could not load a picture from "%1": the file cannot be read or is not a BMP or PNG picture</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Все файлы (*)</source>
        <translation>All Files (*)</translation>
    </message>
    <message>
        <source>Рисунки (*.bmp *.png)</source>
        <translation>Bitmaps (*.bmp *.png)</translation>
    </message>
</context>
<context>
    <name>orvane::PixelZoomView</name>
    <message>
        <source>Левая кнопка мыши ставит точку, правая стирает</source>
        <translation>Left mouse button sets a dot, right button clears it</translation>
    </message>
</context>
<context>
    <name>orvane::StringItemDialog</name>
    <message>
        <source>Редактор строки</source>
        <translation>String item editor</translation>
    </message>
    <message>
        <source>Увеличить максимальную длину строки на 1.
Внимание!!! Реально длина строки не увеличивается. 
Эта функция нужна для того, то бы вместо
пробела можно было вставить перенос строки.</source>
        <translation>Raise the string's longest length by 1.
Note: the string's slot does not really grow.
This lets a line break take
the place of a space.</translation>
    </message>
    <message>
        <source>Предыдущая строка</source>
        <translation>Previous string</translation>
    </message>
    <message>
        <source>Следующая строка</source>
        <translation>Next string</translation>
    </message>
    <message>
        <source>Применить</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Байты строки / наибольшая длина</source>
        <translation>String bytes / longest length</translation>
    </message>
    <message>
        <source>Символ «%1» (U+%2, позиция %3) нельзя записать в строку: в кодировке Windows-1251 его нет. Строка не изменена.</source>
        <translation>Character “%1” (U+%2, position %3) cannot be written into the string: Windows-1251 has no such character. The string is unchanged.</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Шрифт не загружен: прочтите вариант шрифта в главном окне</source>
        <translation>No font loaded: read a font variant in the main window</translation>
    </message>
    <message>
        <source>Ширина: %1 пикс.</source>
        <translation>Width: %1 px</translation>
    </message>
    <message>
        <source>; нет знаков: </source>
        <translation>; no glyphs: </translation>
    </message>
    <message>
        <source>; «%1» нет в Windows-1251</source>
        <translation>; “%1” is not in Windows-1251</translation>
    </message>
</context>
<context>
    <name>orvane::StringEditorWindow</name>
    <message>
        <source>Ошибка загрузки таблицы перекодировки</source>
        <translation>Cannot load the translation table</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Редактор строк</source>
        <translation>String editor</translation>
    </message>
    <message>
        <source>Файл прошивки</source>
        <translation>Firmware file</translation>
    </message>
    <message>
        <source>Вносить изменения в файл прошивки</source>
        <translation>Write changes to the firmware file</translation>
    </message>
    <message>
        <source>Все файлы (*.*)|*.*|Файлы прошивки (*.bin)|*.bin</source>
        <translation>All files (*.*)|*.*|Firmware files (*.bin)|*.bin</translation>
    </message>
    <message>
        <source>Таблица перекодировки</source>
        <translation>Translation table</translation>
    </message>
    <message>
        <source>Все файлы (*.*)|*.*|Таблицы перекодировки (*.tra)|*.tra</source>
        <translation>All files (*.*)|*.*|Translation tables (*.tra)|*.tra</translation>
    </message>
    <message>
        <source>Адреса таблицы строк</source>
        <translation>String table addresses</translation>
    </message>
    <message>
        <source>Начало</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Конец</source>
        <translation>End</translation>
    </message>
    <message>
        <source>Прочесть</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>Создать SREC-файл</source>
        <translation>Create SREC file</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Отменить</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Повторить</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>имя файла не выбрано</source>
        <translation>no file name chosen</translation>
    </message>
    <message>
        <source>Экспорт PO</source>
        <translation>Export PO</translation>
    </message>
    <message>
        <source>Импорт PO</source>
        <translation>Import PO</translation>
    </message>
    <message>
        <source>Обмен строками с программами переводчиков (PO или CSV)</source>
        <translation>Exchange strings with translation tools (PO or CSV)</translation>
    </message>
    <message>
        <source>Экспорт PO…</source>
        <translation>Export PO…</translation>
    </message>
    <message>
        <source>Импорт PO…</source>
        <translation>Import PO…</translation>
    </message>
    <message>
        <source>Файлы PO (*.po)|*.po|Файлы CSV (*.csv)|*.csv|Все файлы (*.*)|*.*</source>
        <translation>PO files (*.po)|*.po|CSV files (*.csv)|*.csv|All files (*.*)|*.*</translation>
    </message>
    <message>
        <source>Файлы PO и CSV (*.po *.csv);;Все файлы (*)</source>
        <translation>PO and CSV files (*.po *.csv);;All files (*)</translation>
    </message>
    <message>
        <source>
В прошивку строки попадут кнопкой «Создать SREC-файл».</source>
        <translation>
The strings reach the firmware with “Create SREC file”.</translation>
    </message>
    <message>
        <source>

Замечания:
</source>
        <translation>

Notes:
</translation>
    </message>
    <message>
        <source>Изменённые строки не записаны («Создать SREC-файл») и будут потеряны. Закрыть редактор строк?</source>
        <translation>Changed strings are not written (“Create SREC file”) and will be lost. Close the string editor?</translation>
    </message>
    <message>
        <source>Экспорт PO: запись на каждое смещение (msgctxt)</source>
        <translation>Export PO: one entry per offset (msgctxt)</translation>
    </message>
    <message>
        <source>

Записи, текста которых нет ни в одной строке:
</source>
        <translation>

Entries whose text no string holds:
</translation>
    </message>
    <message>
        <source>

Строки, изменившиеся в этой прошивке (оставлены как есть):
</source>
        <translation>

Strings changed in this firmware (left as they are):
</translation>
    </message>
    <message>
        <source>

Строки, которые файл переводит по-разному (оставлены как есть):
</source>
        <translation>

Strings the file translates in different ways (left as they are):
</translation>
    </message>
    <message>
        <source>

Строки, в которых этот перевод уже стоит:
</source>
        <translation>

Strings that hold this translation already:
</translation>
    </message>
    <message>
        <source>Импорт отменён: %1</source>
        <translation>Import cancelled: %1</translation>
    </message>
    <message>
        <source>Не импортировано: %1</source>
        <translation>Not imported: %1</translation>
    </message>
</context>
<context>
    <name>orvane::FontEditorWindow</name>
    <message>
        <source>Редактор строк</source>
        <translation>String editor</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Редактор шрифтов и текста для SGH-S100, S300, V200</source>
        <translation>Font and text editor for SGH-S100, S300, V200</translation>
    </message>
    <message>
        <source>Эта операция, скорее всего, завершит работу программы. Продолжить?</source>
        <translation>This will most likely end the program. Continue?</translation>
    </message>
    <message>
        <source>Ну и пожалуйста, я в следующий раз сама не запущусь</source>
        <translation>Fine then, next time I won't start at all</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>orvane::InsistentQuestion</name>
    <message>
        <source>Точно?</source>
        <translation>Sure?</translation>
    </message>
    <message>
        <source>А если еще раз подумать?</source>
        <translation>How about thinking it over once more?</translation>
    </message>
    <message>
        <source>Ну все-же? А то мало-ли что...</source>
        <translation>Really? You never know...</translation>
    </message>
    <message>
        <source>Ну смотрите, я вас упрашивать не буду. Последний раз спрашиваю: Продолжаем?</source>
        <translation>Look, I won't beg you. Last time I ask: shall we go on?</translation>
    </message>
    <message>
        <source>Сообщение</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Не, ну вы на него посмотрите, настырный какой. А может, я сама не хочу этого делать</source>
        <translation>Well, look at this stubborn one. Maybe I don't want to do it myself</translation>
    </message>
    <message>
        <source>Аааа, ламер за компьютером, спасайся кто может</source>
        <translation>Aaah, a lamer at the keyboard, run for your lives</translation>
    </message>
</context>
<context>
    <name>orvane::FontSource</name>
    <message>
        <source>Файл с прошивкой:</source>
        <translation>Firmware file:</translation>
    </message>
    <message>
        <source>Все файлы (*.*)|*.*|Файлы прошивки (*.bin)|*.bin</source>
        <translation>All files (*.*)|*.*|Firmware files (*.bin)|*.bin</translation>
    </message>
    <message>
        <source>Список шрифтов</source>
        <translation>Fonts</translation>
    </message>
    <message>
        <source>Смещение блока шрифтов</source>
        <translation>Font block offset</translation>
    </message>
    <message>
        <source>Доступные варианты</source>
        <translation>Available variants</translation>
    </message>
    <message>
        <source>Прочесть</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>Прочесть шрифты</source>
        <translation>Read fonts</translation>
    </message>
    <message>
        <source>Вносить изменения в файл прошивки</source>
        <translation>Write changes to the firmware file</translation>
    </message>
    <message>
        <source>Шрифты не прочитаны: %1</source>
        <translation>Fonts not read: %1</translation>
    </message>
    <message>
        <source>По смещению 0x%1 шрифтов нет: проверьте «Смещение блока шрифтов»</source>
        <translation>No fonts at offset 0x%1: check “Font block offset”</translation>
    </message>
</context>
<context>
    <name>orvane::RecentImagesMenu</name>
    <message>
        <source>Недавние</source>
        <translation>Recent</translation>
    </message>
    <message>
        <source>Файлы прошивки, прочитанные или записанные последними</source>
        <translation>Firmware files read or written last</translation>
    </message>
</context>
<context>
    <name>orvane::CharacterViews</name>
    <message>
        <source>Удалить символ</source>
        <translation>Delete character</translation>
    </message>
    <message>
        <source>Масштаб картинок (Ctrl+колесо, Ctrl+плюс, Ctrl+минус)</source>
        <translation>Picture zoom (Ctrl+wheel, Ctrl+plus, Ctrl+minus)</translation>
    </message>
    <message>
        <source>Крупнее</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>Мельче</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>Карта символов</source>
        <translation>Character map</translation>
    </message>
    <message>
        <source>Показать символы картой глифов вместо таблицы (Ctrl+M)</source>
        <translation>Show the characters as a map of glyphs instead of the table (Ctrl+M)</translation>
    </message>
    <message>
        <source>Эта операция выставит ширину символа в 1, что позволит уменьшить общий размер шрифта. Продолжить?</source>
        <translation>This sets the character width to 1, which makes the whole font smaller. Continue?</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Ладно, уломал. Поехали...</source>
        <translation>All right, you win. Here goes...</translation>
    </message>
    <message>
        <source>Операция вызвала системный сбой. Пожалуйста, перезапустите Windows</source>
        <translation>The operation caused a system failure. Please restart Windows</translation>
    </message>
    <message>
        <source>Гы... Шутка. Не парься, все OK</source>
        <translation>Heh... Just kidding. Relax, it's all OK</translation>
    </message>
    <message>
        <source>Шутка</source>
        <translation>Joke</translation>
    </message>
</context>
<context>
    <name>orvane::EditingAids</name>
    <message>
        <source>Отменить</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Повторить</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>Экспорт в PNG…</source>
        <translation>Export to PNG…</translation>
    </message>
    <message>
        <source>Все файлы (*.*)|*.*|Картинки PNG (*.png)|*.png</source>
        <translation>All files (*.*)|*.*|PNG images (*.png)|*.png</translation>
    </message>
    <message>
        <source>не удалось составить картинку шрифта</source>
        <translation>could not draw the font picture</translation>
    </message>
    <message>
        <source>Не удалось составить картинку шрифта. Файл не создан.</source>
        <translation>Could not draw the font picture. No file was created.</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>orvane::FontWriting</name>
    <message>
        <source>Создать SREC-файл</source>
        <translation>Create SREC file</translation>
    </message>
    <message>
        <source>Размер шрифта</source>
        <translation>Font size</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>имя файла не выбрано</source>
        <translation>no file name chosen</translation>
    </message>
    <message>
        <source>Шрифт постоянной ширины: его размер не меняется</source>
        <translation>Fixed-width font: its size does not change</translation>
    </message>
    <message>
        <source>Вариант шрифта не прочитан</source>
        <translation>No font variant read</translation>
    </message>
    <message>
        <source>нужно %1
есть %2 байт
%3</source>
        <translation>needs %1
has %2 bytes
%3</translation>
    </message>
    <message>
        <source>свободно %1</source>
        <translation>%1 free</translation>
    </message>
    <message>
        <source>лишних %1</source>
        <translation>%1 over</translation>
    </message>
    <message>
        <source>не запишется</source>
        <translation>won’t be written</translation>
    </message>
    <message>
        <source>Шрифт помещается в прошивку</source>
        <translation>The font fits in the firmware</translation>
    </message>
    <message>
        <source>Шрифт не поместится в прошивку: удалите из шрифта неиспользуемые символы</source>
        <translation>The font does not fit in the firmware: delete unused characters from it</translation>
    </message>
    <message>
        <source>Блок шрифта длиннее 65535 байт: шрифт не запишется</source>
        <translation>The font block is longer than 65535 bytes: the font will not be written</translation>
    </message>
</context>
<context>
    <name>orvane::FontFileTransfer</name>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Сообщение</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Импорт BDF…</source>
        <translation>Import BDF…</translation>
    </message>
    <message>
        <source>Экспорт BDF…</source>
        <translation>Export BDF…</translation>
    </message>
    <message>
        <source>Удалить символы…</source>
        <translation>Delete characters…</translation>
    </message>
    <message>
        <source>Все файлы (*.*)|*.*|Шрифты BDF (*.bdf)|*.bdf</source>
        <translation>All files (*.*)|*.*|BDF fonts (*.bdf)|*.bdf</translation>
    </message>
    <message>
        <source>Импорт BDF</source>
        <translation>Import BDF</translation>
    </message>
    <message>
        <source>Шрифты BDF и PCF (*.bdf *.pcf *.bdf.gz *.pcf.gz);;Все файлы (*)</source>
        <translation>BDF and PCF fonts (*.bdf *.pcf *.bdf.gz *.pcf.gz);;All files (*)</translation>
    </message>
    <message>
        <source>Удалить символы</source>
        <translation>Delete characters</translation>
    </message>
    <message>
        <source>Коды и диапазоны кодов, например 0x00-0x1F,0x98:</source>
        <translation>Codes and ranges of codes, such as 0x00-0x1F,0x98:</translation>
    </message>
    <message>
        <source>Сдвинуть глифы вниз на строк:</source>
        <translation>Move the glyphs down by rows:</translation>
    </message>
    <message>
        <source>шрифт «%1», вариант %2</source>
        <translation>font "%1" variant %2</translation>
    </message>
    <message>
        <source>Импорт отменён: %1</source>
        <translation>Import cancelled: %1</translation>
    </message>
    <message>
        <source>импорт BDF %1</source>
        <translation>BDF import %1</translation>
    </message>
    <message>
        <source>Таблица перекодировки %1 не загружена: символы поставлены на их коды Windows-1251.</source>
        <translation>The translation table %1 is not loaded: the characters stand on their Windows-1251 codes.</translation>
    </message>
    <message>
        <source>Отменено: %1</source>
        <translation>Cancelled: %1</translation>
    </message>
    <message>
        <source>Не изменено: %1</source>
        <translation>Nothing changed: %1</translation>
    </message>
    <message>
        <source>удаление символов %1</source>
        <translation>deleting characters %1</translation>
    </message>
</context>
<context>
    <name>orvane::ImageSurvey</name>
    <message>
        <source>Карта прошивки</source>
        <translation>Firmware map</translation>
    </message>
    <message>
        <source>Сравнить с…</source>
        <translation>Compare with…</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Файлы прошивки (*.bin);;Все файлы (*)</source>
        <translation>Firmware files (*.bin);;All files (*)</translation>
    </message>
</context>
<context>
    <name>orvane::StatusLine</name>
    <message>
        <source>%1 байт</source>
        <translation>%1 bytes</translation>
    </message>
    <message>
        <source>Записано: %1, %2; %3</source>
        <translation>Written: %1, %2; %3</translation>
    </message>
    <message>
        <source>прошивка обновлена</source>
        <translation>firmware updated</translation>
    </message>
    <message>
        <source>прошивка не изменялась</source>
        <translation>firmware left as it was</translation>
    </message>
    <message>
        <source>Записано: %1, %2</source>
        <translation>Written: %1, %2</translation>
    </message>
    <message>
        <source>Не записано: </source>
        <translation>Not written: </translation>
    </message>
</context>
<context>
    <name>orvane::DelayedProgress</name>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>orvane::FilenameEdit</name>
    <message>
        <source>Выбрать файл</source>
        <translation>Choose file</translation>
    </message>
</context>
<context>
    <name>orvane::FlashOutcomeBox</name>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>orvane::MessageService</name>
    <message>
        <source>Да</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Нет</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Вопрос</source>
        <translation>Question</translation>
    </message>
    <message>
        <source>Вы не сохранили внесенные изменения. Все равно продолжить?</source>
        <translation>You have not saved your changes. Continue anyway?</translation>
    </message>
</context>
<context>
    <name>orvane::NewFileDialog</name>
    <message>
        <source>Файл «%1» уже существует. Файл создаётся только новым: выберите другое имя.</source>
        <translation>The file “%1” already exists. Only a new file is created: choose another name.</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>orvane::AppSettings</name>
    <message>
        <source>Не записано в файл настроек (остальные значения записаны):
</source>
        <translation>Not written to the settings file (the other values were written):
</translation>
    </message>
</context>
<context>
    <name>orvane::ProfileIni</name>
    <message>
        <source>Символ «%1» нельзя записать в файл настроек: его нет в кодовой странице Windows-1251</source>
        <translation>Character “%1” cannot be written into the settings file: Windows-1251 has no such character</translation>
    </message>
</context>
<context>
    <name>orvane::OrvaneApplication</name>
    <message>
        <source>Неизвестная ошибка</source>
        <translation>Unknown error</translation>
    </message>
    <message>
        <source>В этой сборке Qt нет кодовой страницы Windows-1251: русский текст будет показан неверно</source>
        <translation>This Qt build has no Windows-1251 code page: Russian text will be shown wrongly</translation>
    </message>
</context>
<context>
    <name>orvane::FileError</name>
    <message>
        <source>«%1» не обычный файл (канал, устройство или сокет): открыть его нельзя.</source>
        <translation>%1 is not a regular file (a FIFO, device or socket)</translation>
    </message>
    <message>
        <source>«%1» не обычный файл: заменить его нельзя.</source>
        <translation>%1 is not a regular file</translation>
    </message>
    <message>
        <source>файл больше %1 МиБ (%2 байт), предела для таких файлов</source>
        <translation>the file is larger than %1 MiB (%2 bytes), the limit for such files</translation>
    </message>
    <message>
        <source>файл больше %1 байт, предела для таких файлов</source>
        <translation>the file is larger than %1 bytes, the limit for such files</translation>
    </message>
</context>
<context>
    <name>orvane::FlashOutcome</name>
    <message>
        <source>Файл прошивки «%1» изменился после чтения: прочтите его снова. Ничего не записано.</source>
        <translation>the image %1 changed since it was read: read it again; nothing written</translation>
    </message>
    <message>
        <source>Файл прошивки «%1» сейчас записывает другая программа: попробуйте позже. Ничего не записано.</source>
        <translation>the image %1 is being written by another program: try again later; nothing written</translation>
    </message>
    <message>
        <source>Блок по смещению %1 (%2 байт) выходит за конец файла прошивки «%3» (%4 байт). Ничего не записано.</source>
        <translation>the block at %1 (%2 bytes) reaches past the end of the image %3 (%4 bytes); nothing written</translation>
    </message>
    <message>
        <source>Не удалось записать файл «%1»: %2. Недописанный файл удален, файл прошивки не изменен.</source>
        <translation>cannot write %1: %2; the partial file was removed, the image is unchanged</translation>
    </message>
    <message>
        <source>Не удалось открыть файл прошивки «%1»: %2</source>
        <translation>cannot open the image %1: %2</translation>
    </message>
    <message>
        <source>Не удалось создать файл «%1»: %2</source>
        <translation>cannot create %1: %2</translation>
    </message>
    <message>
        <source>Не удалось записать блок по смещению %1 (%2 байт) в файл прошивки «%3»: %4. Прежнее содержимое файла прошивки восстановлено. Файл «%5» удален.</source>
        <translation>cannot write the block at %1 (%2 bytes) into the image %3: %4; the image's old bytes were put back; %5 removed</translation>
    </message>
    <message>
        <source>Не удалось записать блок по смещению %1 (%2 байт) в файл прошивки «%3»: %4. Восстановить прежнее содержимое не удалось: файл прошивки может быть изменен частично, проверьте его перед прошивкой. Файл «%5» удален.</source>
        <translation>cannot write the block at %1 (%2 bytes) into the image %3: %4; the old bytes could NOT be put back: the image may be partly changed, check it before flashing; %5 removed</translation>
    </message>
    <message>
        <source>У файла прошивки «%1» есть другие имена (жестких ссылок: %2): новый файл на его месте отделил бы его от них. Ничего не записано.</source>
        <translation>the image %1 has other names (%2 hard links), which a new file in its place would leave with the old contents; nothing written</translation>
    </message>
    <message>
        <source>Не удалось записать новый файл прошивки рядом с «%1»: %2. Файл прошивки не изменен, файл «%3» не создан.</source>
        <translation>cannot write the new image beside %1: %2; the image is unchanged and %3 was not created</translation>
    </message>
    <message>
        <source>Файл прошивки «%1» записан, но дать файлу «%2» его имя не удалось: %3. Создайте SREC-файл снова.</source>
        <translation>the image %1 was written, but the S-record file could not be given the name %2: %3; make the S-record file again</translation>
    </message>
</context>
<context>
    <name>orvane::FontSize</name>
    <message>
        <source>символ %1: ширина %2, можно не больше %3</source>
        <translation>character %1: width %2, at most %3 allowed</translation>
    </message>
</context>
<context>
    <name>orvane::FontLayout</name>
    <message>
        <source>Вариант шрифта не прочитан</source>
        <translation>no font variant has been read</translation>
    </message>
    <message>
        <source>Текущий размер шрифта (%1) должен быть меньше (%2). Удалите из шрифта неиспользуемые символы</source>
        <translation>The font's current size (%1) must be smaller (%2). Delete unused characters from the font</translation>
    </message>
    <message>
        <source>Символ с кодом %1, последний в блоке шрифта (смещение %2), стал шире: ширина %3, можно не больше %4. Ничего не записано.</source>
        <translation>character %1, the last in the block (offset %2), is %3 pixels wide now: it may be at most %4; nothing was written</translation>
    </message>
    <message>
        <source>Блок шрифта длиннее 65535 байт (символ с кодом %1 лежит со смещения %2, а размер блока при чтении дал %3 байт): такой шрифт записать нельзя. Ничего не записано.</source>
        <translation>the glyph block is longer than 65535 bytes (character %1 starts at offset %2, the size read wrapped to %3): it cannot be written; nothing was written</translation>
    </message>
    <message>
        <source>Символ с кодом %1 не входит в шрифт (коды от 0 до %2). Ничего не записано.</source>
        <translation>character %1 is not a code of the font (0 to %2); nothing was written</translation>
    </message>
    <message>
        <source>Ширина символа с кодом %1 (%2) не помещается в таблицу символов (не больше 255). Ничего не записано.</source>
        <translation>the width of character %1 (%2) does not fit the character table (at most 255); nothing was written</translation>
    </message>
    <message>
        <source>Смещение символа с кодом %1 (%2) не помещается в таблицу символов (не больше 65535). Ничего не записано.</source>
        <translation>the offset of character %1 (%2) does not fit the character table (at most 65535); nothing was written</translation>
    </message>
    <message>
        <source>Символ с кодом %1 (смещение %2, %3 байт) выходит за конец блока шрифта (%4 байт). Ничего не записано.</source>
        <translation>character %1 (offset %2, %3 bytes) reaches past the end of the %4-byte glyph block; nothing was written</translation>
    </message>
    <message>
        <source>Символ с кодом %1 (смещение %2, %3 байт) лег бы на символ с кодом %4 (смещение %5, %6 байт). Удалите из шрифта неиспользуемые символы. Ничего не записано.</source>
        <translation>character %1 (offset %2, %3 bytes) would lie on character %4 (offset %5, %6 bytes): remove unused characters; nothing was written</translation>
    </message>
    <message>
        <source>самые широкие символы: %1</source>
        <translation>widest characters: %1</translation>
    </message>
</context>
<context>
    <name>orvane::CharacterList</name>
    <message>
        <source>Набор данных символов закрыт: сначала прочтите вариант шрифта</source>
        <translation>The character data set is closed: read a font variant first</translation>
    </message>
    <message>
        <source>В списке символов нет текущей строки</source>
        <translation>The character list has no current row</translation>
    </message>
    <message>
        <source>изменение символа 0x%1</source>
        <translation>change to character 0x%1</translation>
    </message>
    <message>
        <source>Символ</source>
        <translation>Char</translation>
    </message>
    <message>
        <source>Картинка</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>Код</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Ширина</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>Высота</source>
        <translation>Height</translation>
    </message>
</context>
<context>
    <name>orvane::FillRange</name>
    <message>
        <source>заполнение диапазона 0x%1–0x%2</source>
        <translation>fill of the range 0x%1–0x%2</translation>
    </message>
</context>
<context>
    <name>orvane::StringList</name>
    <message>
        <source>В списке строк нет текущей строки</source>
        <translation>The string list has no current row</translation>
    </message>
    <message>
        <source>строка %1</source>
        <translation>string %1</translation>
    </message>
    <message>
        <source>Поз</source>
        <translation>Pos</translation>
    </message>
    <message>
        <source>Смещение</source>
        <translation>Offset</translation>
    </message>
    <message>
        <source>Длина</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>Строка</source>
        <translation>String</translation>
    </message>
    <message>
        <source>Смещение в файле, десятичное (поля «Начало» и «Конец» шестнадцатеричные)</source>
        <translation>Offset in the file, decimal (the “Start” and “End” fields are hexadecimal)</translation>
    </message>
</context>
<context>
    <name>orvane::ops::ReadStrings</name>
    <message>
        <source>Таблица строк не прочитана: от %1 до %2 в файле прошивки %3 байт, а таблица строк занимает не больше %4 байт</source>
        <translation>string table not read: the image holds %3 bytes from %1 to %2, and a string table takes at most %4 bytes</translation>
    </message>
    <message>
        <source>Таблица перекодировки %1 загружена: записей %2</source>
        <translation>translation table %1 loaded: %2 entries</translation>
    </message>
    <message>
        <source>запись %1 (телефон %2, компьютер %3)</source>
        <translation>entry %1 (phone %2, desktop %3)</translation>
    </message>
    <message>
        <source>таблица перекодировки %1: %2 переводят код в 00 или из 00, конца строки, и затронутые ими строки кончаются в другом месте</source>
        <translation>translation table %1: %2 map a code to or from 00, the end of a string, so the strings they touch end elsewhere</translation>
    </message>
    <message>
        <source>не обычный файл</source>
        <translation>not a regular file</translation>
    </message>
    <message>
        <source>не открывается</source>
        <translation>cannot be opened</translation>
    </message>
    <message>
        <source>Таблица перекодировки %1 не открыта: %2</source>
        <translation>cannot open translation table %1: %2</translation>
    </message>
    <message>
        <source>Таблица перекодировки %1: нет памяти для её записей</source>
        <translation>translation table %1: not enough memory for its entries</translation>
    </message>
    <message>
        <source>%1 не таблица перекодировки: она должна начинаться с «TMBK» и 12-байтового заголовка и содержать столько записей, сколько говорит их число</source>
        <translation>%1 is not a translation table: it must begin with "TMBK" and a 12-byte header and hold as many entries as its count says</translation>
    </message>
    <message>
        <source>Изменённые строки не записаны («Создать SREC-файл») и будут потеряны. Прочесть таблицу строк заново?</source>
        <translation>Changed strings are not written (“Create SREC file”) and will be lost. Read the string table again?</translation>
    </message>
    <message>
        <source>Таблица строк не прочитана: изменённые строки оставлены</source>
        <translation>string table not read: the changed strings are kept</translation>
    </message>
    <message>
        <source>Файл прошивки %1 не открыт: %2</source>
        <translation>cannot open image %1: %2</translation>
    </message>
    <message>
        <source>Файл прошивки %1 не содержит байтов по адресу таблицы строк %2</source>
        <translation>image %1 holds no bytes at the string table offset %2</translation>
    </message>
    <message>
        <source>Прочитано строк: %1 (%2 байт с адреса %3)</source>
        <translation>%1 strings read (%2 bytes from %3)</translation>
    </message>
    <message>
        <source>Список строк пуст: сначала прочтите таблицу строк.</source>
        <translation>The string list is empty: read the string table first.</translation>
    </message>
</context>
<context>
    <name>orvane::ops::WriteStrings</name>
    <message>
        <source>%1 байт по адресу %2 записано в %3 и %4</source>
        <translation>%1 bytes at %2 written to %3 and %4</translation>
    </message>
    <message>
        <source>%1 байт по адресу %2 записано в %3</source>
        <translation>%1 bytes at %2 written to %3</translation>
    </message>
</context>
<context>
    <name>orvane::ops::ImportTranslations</name>
    <message>
        <source>Перевод не внесён: ни одна строка не изменена.

%1</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>Файл %1 не прочитан: %2</source>
        <translation>cannot open file %1: %2</translation>
    </message>
    <message>
        <source>импорт %1</source>
        <translation>import %1</translation>
    </message>
    <message>
        <source>Переведено строк: %1 из %2, изменено в списке: %3.</source>
        <translation>Strings translated: %1 of %2, changed in the list: %3.</translation>
    </message>
    <message>
        <source>Неточных (fuzzy) переводов пропущено: %1.</source>
        <translation>Fuzzy translations skipped: %1.</translation>
    </message>
</context>
<context>
    <name>orvane::ops::ExportTranslations</name>
    <message>
        <source>Файл %1 не создан: %2</source>
        <translation>cannot create %1: %2</translation>
    </message>
    <message>
        <source>Файл %1 не записан: %2 (прежний файл не изменён)</source>
        <translation>cannot write %1: %2 (the old file is unchanged)</translation>
    </message>
    <message>
        <source>Файл %1 не записан: %2 (файл удалён)</source>
        <translation>cannot write %1: %2 (the file was removed)</translation>
    </message>
    <message>
        <source>Строк выгружено: %1</source>
        <translation>%1 strings written</translation>
    </message>
    <message>
        <source>Строки по адресам %1 содержат код 04, который программы gettext не принимают (этот редактор и orvane-tool читают его). Формат CSV передаёт их для других программ.</source>
        <translation>the strings at %1 hold the code 04, which gettext's tools refuse (this tool reads them back); --format csv carries them for other tools</translation>
    </message>
    <message>
        <source>Таблица перекодировки записана для шестнадцатеричного редактора</source>
        <translation>translation table written for a hex editor</translation>
    </message>
</context>
<context>
    <name>orvane::po</name>
    <message>
        <source>в файле больше %1 записей, предела для таблицы строк</source>
        <translation>the file holds more than %1 entries, the limit for a string table</translation>
    </message>
    <message>
        <source>ожидается строка в кавычках</source>
        <translation>a quoted string expected</translation>
    </message>
    <message>
        <source>у строки нет закрывающей кавычки</source>
        <translation>the string has no closing quote</translation>
    </message>
    <message>
        <source>обратная косая черта в конце строки</source>
        <translation>a backslash at the end of the line</translation>
    </message>
    <message>
        <source>\x без шестнадцатеричных цифр</source>
        <translation>\x without hexadecimal digits</translation>
    </message>
    <message>
        <source>неизвестная escape-последовательность '\%1'</source>
        <translation>unknown escape '\%1'</translation>
    </message>
    <message>
        <source>текст после закрывающей кавычки</source>
        <translation>text after the closing quote</translation>
    </message>
    <message>
        <source>строка, которая не продолжает ни одно ключевое слово</source>
        <translation>a string that continues no keyword</translation>
    </message>
    <message>
        <source>msgstr[ без ]</source>
        <translation>msgstr[ without ]</translation>
    </message>
    <message>
        <source>неизвестное ключевое слово '%1'</source>
        <translation>unknown keyword '%1'</translation>
    </message>
    <message>
        <source>второй msgstr в одной записи</source>
        <translation>a second msgstr in one entry</translation>
    </message>
    <message>
        <source>msgstr перед msgid</source>
        <translation>msgstr before msgid</translation>
    </message>
    <message>
        <source>запись без msgstr</source>
        <translation>entry without msgstr</translation>
    </message>
    <message>
        <source>запись без msgid</source>
        <translation>entry without msgid</translation>
    </message>
    <message>
        <source>заголовок называет кодировку '%1', которую нельзя прочесть</source>
        <translation>the header names charset '%1', which cannot be read</translation>
    </message>
    <message>
        <source>запись не является корректным текстом в %1</source>
        <translation>the entry is not valid %1</translation>
    </message>
</context>
<context>
    <name>orvane::csv</name>
    <message>
        <source>в файле больше %1 записей, предела для таблицы строк</source>
        <translation>the file holds more than %1 records, the limit for a string table</translation>
    </message>
    <message>
        <source>у поля в кавычках нет закрывающей кавычки</source>
        <translation>a quoted field has no closing quote</translation>
    </message>
    <message>
        <source>текст после закрывающей кавычки поля</source>
        <translation>text after the closing quote of a field</translation>
    </message>
    <message>
        <source>кавычка внутри поля без кавычек</source>
        <translation>a quote inside a field that is not quoted</translation>
    </message>
    <message>
        <source>возврат каретки внутри поля без кавычек</source>
        <translation>a carriage return inside a field that is not quoted</translation>
    </message>
    <message>
        <source>запись не является корректным UTF-8</source>
        <translation>the record is not valid UTF-8</translation>
    </message>
</context>
<context>
    <name>orvane::bdf</name>
    <message>
        <source>в файле больше %1 глифов, предела для шрифта</source>
        <translation>the file holds more than %1 glyphs, the limit for a font</translation>
    </message>
    <message>
        <source>растры глифов занимают больше %1 байт, предела для шрифта</source>
        <translation>the glyphs' bitmaps take more than %1 bytes, the limit for a font</translation>
    </message>
    <message>
        <source>у шрифта больше %1 свойств, предела для шрифта</source>
        <translation>the font has more than %1 properties, the limit for a font</translation>
    </message>
    <message>
        <source>не удалось начать распаковку</source>
        <translation>cannot start decompressing</translation>
    </message>
    <message>
        <source>данные gzip повреждены (%1)</source>
        <translation>the gzip data is damaged (%1)</translation>
    </message>
    <message>
        <source>после распаковки он больше %1 байт</source>
        <translation>it inflates to more than %1 bytes</translation>
    </message>
    <message>
        <source>данные gzip обрываются</source>
        <translation>the gzip data ends early</translation>
    </message>
    <message>
        <source>не удалось запустить FreeType</source>
        <translation>cannot start FreeType</translation>
    </message>
    <message>
        <source>это не PCF-файл, который можно прочесть</source>
        <translation>not a readable PCF file</translation>
    </message>
    <message>
        <source>в PCF-файле нет растрового размера</source>
        <translation>the PCF file has no bitmap size</translation>
    </message>
    <message>
        <source>глиф %1 PCF-файла не читается</source>
        <translation>glyph %1 of the PCF file cannot be read</translation>
    </message>
    <message>
        <source>глиф %1 PCF-файла — не растр, который читает эта программа</source>
        <translation>glyph %1 of the PCF file is not a bitmap this program reads</translation>
    </message>
    <message>
        <source>файл, сжатый gzip: %1</source>
        <translation>gzip-compressed file: %1</translation>
    </message>
    <message>
        <source>файл кончается внутри глифа '%1'</source>
        <translation>file ends inside glyph '%1'</translation>
    </message>
    <message>
        <source>файл кончается без ENDFONT</source>
        <translation>file ends without ENDFONT</translation>
    </message>
    <message>
        <source>это не BDF-файл: ожидается STARTFONT</source>
        <translation>not a BDF file: STARTFONT expected</translation>
    </message>
    <message>
        <source>это не BDF-файл: он пуст</source>
        <translation>not a BDF file: it is empty</translation>
    </message>
    <message>
        <source>%1: неверные числа</source>
        <translation>%1: malformed numbers</translation>
    </message>
    <message>
        <source>%1: %2 вне диапазона (от -%3 до %3)</source>
        <translation>%1: %2 out of range (-%3 to %3)</translation>
    </message>
    <message>
        <source>ENDFONT внутри глифа '%1'</source>
        <translation>ENDFONT inside glyph '%1'</translation>
    </message>
    <message>
        <source>STARTCHAR до ENDCHAR глифа '%1'</source>
        <translation>STARTCHAR before ENDCHAR of glyph '%1'</translation>
    </message>
    <message>
        <source>ENDCHAR без STARTCHAR</source>
        <translation>ENDCHAR without STARTCHAR</translation>
    </message>
    <message>
        <source>у глифа '%1' нет BBX</source>
        <translation>glyph '%1' has no BBX</translation>
    </message>
    <message>
        <source>ENCODING вне глифа</source>
        <translation>ENCODING outside a glyph</translation>
    </message>
    <message>
        <source>ENCODING: неверные числа</source>
        <translation>ENCODING: malformed numbers</translation>
    </message>
    <message>
        <source>BBX вне глифа</source>
        <translation>BBX outside a glyph</translation>
    </message>
    <message>
        <source>размер BBX %1 x %2 вне диапазона (от 0 до %3)</source>
        <translation>BBX size %1 x %2 out of range (0 to %3)</translation>
    </message>
    <message>
        <source>BITMAP до BBX</source>
        <translation>BITMAP before BBX</translation>
    </message>
    <message>
        <source>BITMAP вне глифа</source>
        <translation>BITMAP outside a glyph</translation>
    </message>
    <message>
        <source>глиф '%1': файл кончается внутри его растра</source>
        <translation>glyph '%1': file ends inside its bitmap</translation>
    </message>
    <message>
        <source>глиф '%1': строк растра %2, а BBX говорит %3</source>
        <translation>glyph '%1': %2 bitmap rows, BBX says %3</translation>
    </message>
    <message>
        <source>глиф '%1': в строке растра %2 шестнадцатеричных цифр, нужно %3</source>
        <translation>glyph '%1': bitmap row of %2 hex digits, %3 needed</translation>
    </message>
    <message>
        <source>глиф '%1': '%2' в строке растра — не шестнадцатеричные цифры</source>
        <translation>glyph '%1': '%2' in a bitmap row is not hex</translation>
    </message>
    <message>
        <source>глиф '%1': строка растра длиннее ширины BBX %2</source>
        <translation>glyph '%1': bitmap row longer than the BBX width %2</translation>
    </message>
    <message>
        <source>глиф '%1': строк растра больше высоты BBX %2</source>
        <translation>glyph '%1': more bitmap rows than the BBX height %2</translation>
    </message>
    <message>
        <source>глиф '%1': после растра ожидается ENDCHAR</source>
        <translation>glyph '%1': ENDCHAR expected after the bitmap</translation>
    </message>
    <message>
        <source>файл кончается внутри свойств</source>
        <translation>file ends inside the properties</translation>
    </message>
    <message>
        <source>%1: неверное число</source>
        <translation>%1: malformed number</translation>
    </message>
</context>
<context>
    <name>orvane::BdfImport</name>
    <message>
        <source>в файле нет ни FONT_ASCENT, ни FONTBOUNDINGBOX, поэтому его глифы нельзя разместить в ячейке</source>
        <translation>the file has neither FONT_ASCENT nor FONTBOUNDINGBOX, so its glyphs cannot be placed in the cell</translation>
    </message>
    <message>
        <source>строка %1, глиф '%2' (ENCODING %3)</source>
        <translation>line %1, glyph '%2' (ENCODING %3)</translation>
    </message>
    <message>
        <source>%1: у этого кода уже есть глиф в строке %2</source>
        <translation>%1: the code already has a glyph on line %2</translation>
    </message>
    <message>
        <source>%1: ширина %2 не подходит символу (от 0 до 255 пикселей)</source>
        <translation>%1: width %2 does not fit a character of 0 to 255 pixels</translation>
    </message>
    <message>
        <source>строка %1, </source>
        <translation>line %1, </translation>
    </message>
    <message>
        <source>%1глиф '%2' (код 0x%3): %4 из %5 пикселей вне ячейки %6 x %7</source>
        <translation>%1glyph '%2' (code 0x%3): %4 of %5 pixels outside the %6 x %7 cell</translation>
    </message>
</context>
<context>
    <name>orvane::transfer</name>
    <message>
        <source>%1:%2: запись с формами множественного числа (msgid_plural); у строк телефона таких форм нет; ничего не записано</source>
        <translation>%1:%2: a plural entry (msgid_plural); the phone's strings have no plural forms; nothing was written</translation>
    </message>
    <message>
        <source>%1:%2: первая строка должна быть заголовком "%3" (поля разделены ',' или ';'), как его пишет export-strings</source>
        <translation>%1:%2: the first row must be the header "%3" (fields separated by ',' or ';'), as export-strings writes it</translation>
    </message>
    <message>
        <source>%1:%2: полей %3, а в заголовке %4</source>
        <translation>%1:%2: %3 fields, the header has %4</translation>
    </message>
    <message>
        <source>%1: у %2 строк не те поля, что в заголовке; ничего не записано</source>
        <translation>%1: %2 rows do not have the header's fields; nothing was written</translation>
    </message>
    <message>
        <source>%1: '%2' — не смещение</source>
        <translation>%1: '%2' is not an offset</translation>
    </message>
    <message>
        <source>%1: %2 переведена второй раз (впервые в строке %3)</source>
        <translation>%1: %2 is translated a second time (first on line %3)</translation>
    </message>
    <message>
        <source>%1: %2: у символа %3 нет кода в Windows-1251</source>
        <translation>%1: %2: character %3 has no Windows-1251 code</translation>
    </message>
    <message>
        <source>%1: %2: символ %3 записывается кодом телефона %4, который читается обратно как %5</source>
        <translation>%1: %2: character %3 is written as phone code %4, which reads back as %5</translation>
    </message>
    <message>
        <source>%1: %2: символ %3 через таблицу перекодировки записывается кодом телефона 00, на котором строка оборвалась бы</source>
        <translation>%1: %2: character %3 is written as phone code 00 through the translation table, which would end the string there</translation>
    </message>
    <message>
        <source>%1: %2: перевод занимает %3 байт, а в строке помещается не больше %4</source>
        <translation>%1: %2: the translation takes %3 bytes, the slot holds at most %4</translation>
    </message>
    <message>
        <source>%1: %2 из %3 переводов записать нельзя; ничего не записано</source>
        <translation>%1: %2 of %3 translations cannot be written; nothing was written</translation>
    </message>
    <message>
        <source>%1: строка по смещению %2, %3, переведена по-разному в строках %4; оставлена как есть</source>
        <translation>%1: the string at %2, %3, is translated differently on lines %4; left as it is</translation>
    </message>
    <message>
        <source>%1: строка по смещению %2 уже содержит этот перевод %3</source>
        <translation>%1: the string at %2 holds this translation of %3 already</translation>
    </message>
    <message>
        <source>%1: строка по смещению %2 теперь %3, а не %4 (изменена в этой сборке; оставлена как есть)</source>
        <translation>%1: the string at %2 is now %3, not %4 (changed in this build; left as it is)</translation>
    </message>
    <message>
        <source>%1: ни одна строка таблицы %2-%3 не равна %4</source>
        <translation>%1: no string of the table %2-%3 is %4</translation>
    </message>
    <message>
        <source>%1: ни один из его %2 переводов не подходит ни к одной строке таблицы %3-%4; ничего не записано</source>
        <translation>%1: none of its %2 translations goes into a string of the table %3-%4; nothing was written</translation>
    </message>
</context>
<context>
    <name>orvane::ops::ImportFontFile</name>
    <message>
        <source>коды телефона</source>
        <translation>phone codes</translation>
    </message>
    <message>
        <source>Unicode</source>
        <translation>Unicode</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>none</translation>
    </message>
    <message>
        <source>коды телефона (набор %1)</source>
        <translation>phone codes (charset %1)</translation>
    </message>
    <message>
        <source>Unicode (набор %1)</source>
        <translation>Unicode (charset %1)</translation>
    </message>
    <message>
        <source>В клетке варианта шрифта нет места ни для одного глифа: его высота 0 (%1). Ничего не изменено.</source>
        <translation>%1 has height 0: no glyph can be placed in it</translation>
    </message>
    <message>
        <source>В клетке варианта шрифта нет места ни для одного глифа: его ширина 0 (%1). Ничего не изменено.</source>
        <translation>%1 has width 0: no glyph can be placed in it</translation>
    </message>
    <message>
        <source>Файл %1 не открыт: %2. Ничего не изменено.</source>
        <translation>cannot open font file %1: %2</translation>
    </message>
    <message>
        <source>Файл %1, строка %2 не прочитан: %3. Ничего не изменено.</source>
        <translation>%1:%2: %3</translation>
    </message>
    <message>
        <source>Файл %1 не прочитан: %2. Ничего не изменено.</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1 глифов не помещаются в клетку шрифта: будет обрезано %2 из их %3 точек. Обрезать их?</source>
        <translation>%1 glyphs do not fit the font's cell: %2 of their %3 pixels would be cut. Cut them?</translation>
    </message>
    <message>
        <source>Глифы не обрезаны: %2 из них не помещаются в клетку шрифта (%3, файл %1: терялось бы %4 из %5 точек). Ничего не изменено.</source>
        <translation>%1: %2 glyphs do not fit the cell of %3: %4 of their %5 pixels would be lost; nothing was written</translation>
    </message>
    <message>
        <source>%2 глифов нельзя поместить в шрифт (%3, файл %1). Ничего не изменено.</source>
        <translation>%1: %2 glyphs cannot be placed in %3; nothing was written</translation>
    </message>
    <message>
        <source>Импортировано глифов: %1 из %2 (%3) в %4.</source>
        <translation>%1 glyphs of %2 (%3) imported into %4</translation>
    </message>
    <message>
        <source>Пропущено без кода телефона: %1 (%2%3).</source>
        <translation>left out: %1 with no phone code: %2%3</translation>
    </message>
    <message>
        <source>Файл %1 не импортирован: его набор символов %2 неизвестен, и неясно, на какие коды телефона встают его глифы. ENCODING можно прочесть как Unicode (--encoding unicode) или как коды телефона (--encoding raw). Ничего не изменено.</source>
        <translation>%1: the charset %2 is not one this tool decodes, so where its glyphs go is not known; --encoding unicode reads ENCODING as Unicode, --encoding raw as phone codes; nothing was written</translation>
    </message>
    <message>
        <source>Пропущено, так как таблица отдаёт их код другому символу: %1 (%2%3).</source>
        <translation>left out: %1 whose code the table gives to another character: %2%3</translation>
    </message>
    <message>
        <source>Пропущено с кодами вне 0–%1: %2, без кода: %3.</source>
        <translation>left out: %2 with codes outside 0-%1, %3 unencoded</translation>
    </message>
    <message>
        <source>Обрезано %1 из %2 точек у %3 глифов.</source>
        <translation>cut: %1 of %2 pixels of %3 glyphs</translation>
    </message>
</context>
<context>
    <name>orvane::ops::ExportFont</name>
    <message>
        <source>У варианта шрифта высота 0: экспортировать нечего (%1). Файл не создан.</source>
        <translation>%1 has height 0: there are no pixels to export</translation>
    </message>
    <message>
        <source>Символов вне блока глифов варианта (%3 байт) пропущено: %1 (%2).</source>
        <translation>%1 characters of %2 lie wholly outside its %3-byte glyph block and are left out</translation>
    </message>
    <message>
        <source>В варианте шрифта нет символов ненулевой ширины (%1). Файл не создан.</source>
        <translation>%1 has no present character of non-zero width to export</translation>
    </message>
    <message>
        <source>Экспортировано глифов: %1 (%2).</source>
        <translation>%1 glyphs of %2 exported</translation>
    </message>
</context>
<context>
    <name>orvane::ops::RemoveCharacters</name>
    <message>
        <source>«%1» — не код и не диапазон кодов: нужны такие, как 0x00-0x1F,0x98.</source>
        <translation>codes and ranges such as 0x00-0x1F,0x98 are wanted, not '%1'</translation>
    </message>
    <message>
        <source>Код %1 — не код варианта шрифта (0–%2). Ничего не изменено.</source>
        <translation>code %1 is not a code of the variant (0 to %2)</translation>
    </message>
    <message>
        <source>В варианте шрифта нет символов с этими кодами. Ничего не изменено.</source>
        <translation>the variant has no characters with these codes; nothing was changed</translation>
    </message>
    <message>
        <source>Эта операция выставит ширину %1 символов в 1, что позволит уменьшить общий размер шрифта. Продолжить?</source>
        <translation>This will set the width of %1 characters to 1, which makes the font smaller. Go on?</translation>
    </message>
    <message>
        <source>Символы не удалены. Ничего не изменено.</source>
        <translation>The characters were not deleted. Nothing was changed.</translation>
    </message>
    <message>
        <source>Ширина %1 символов выставлена в 1.</source>
        <translation>%1 characters set to width 1</translation>
    </message>
</context>
<context>
    <name>orvane::ops::ReadVariant</name>
    <message>
        <source>Прошивка %1 изменилась во время чтения: прочтите ее снова</source>
        <translation>the image %1 changed while it was read: read it again</translation>
    </message>
    <message>
        <source>Не удалось открыть прошивку: %1 не обычный файл (канал, устройство или сокет)</source>
        <translation>cannot open image %1 is not a regular file (a FIFO, device or socket)</translation>
    </message>
    <message>
        <source>Не удалось прочесть прошивку %1: %2</source>
        <translation>cannot read image %1: %2</translation>
    </message>
    <message>
        <source>Не удалось открыть прошивку %1: %2</source>
        <translation>cannot open image %1: %2</translation>
    </message>
    <message>
        <source>Mark1 шрифта равен 0</source>
        <translation>the font's Mark1 is 0</translation>
    </message>
    <message>
        <source>смещение картинок в его заголовке по адресу %1 равно 0</source>
        <translation>the bitmap offset in its header at %1 is 0</translation>
    </message>
    <message>
        <source>DataSize шрифта равен 0</source>
        <translation>the font's DataSize is 0</translation>
    </message>
    <message>
        <source>его заголовок по адресу %1 не описывает вариант, который можно прочесть</source>
        <translation>its header at %1 is not a readable variant</translation>
    </message>
    <message>
        <source>Прошивка %1 длиной %2 байт: по адресу %3 каталога шрифтов нет</source>
        <translation>image %1 is %2 bytes long: no font directory at %3</translation>
    </message>
    <message>
        <source>В прошивке %1 %2 шрифтов: шрифта %3 нет</source>
        <translation>image %1 has %2 fonts: no font %3</translation>
    </message>
    <message>
        <source>шрифт «%1», вариант %2, прошивка %3</source>
        <translation>font "%1" variant %2 of %3</translation>
    </message>
    <message>
        <source>У шрифта «%1» прошивки %2 нет варианта %3 (его варианты: %4)</source>
        <translation>font "%1" of %2 has no variant %3 (its variants: %4)</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>none</translation>
    </message>
    <message>
        <source>%1: по заголовку у его %2 символов %3 байт картинок, больше %4, хотя блок шрифта вмещает не больше 65535 байт; не прочитано</source>
        <translation>%1: its header gives its %2 characters %3 bytes of glyphs, more than %4, although a glyph block holds at most 65535 bytes; not read</translation>
    </message>
    <message>
        <source>%1 прочесть нельзя: %2</source>
        <translation>%1 cannot be read: %2</translation>
    </message>
    <message>
        <source>Блок картинок (%1) выходит за конец прошивки; недостающие байты прочитаны как нули</source>
        <translation>the glyph block of %1 reaches past the end of the image; the missing bytes read as zero</translation>
    </message>
</context>
<context>
    <name>orvane::ops::WriteFont</name>
    <message>
        <source>Вариант шрифта не прочитан</source>
        <translation>no font variant has been read</translation>
    </message>
    <message>
        <source>Ширина символов этого варианта шрифта равна 0: в нем нет места ни для одного символа. Ничего не записано.</source>
        <translation>the variant has width 0: no glyph can be placed in it; nothing was written</translation>
    </message>
    <message>
        <source>Высота символов этого варианта шрифта равна 0: в нем нет места ни для одного символа. Ничего не записано.</source>
        <translation>the variant has height 0: no glyph can be placed in it; nothing was written</translation>
    </message>
</context>
<context>
    <name>orvane::FileIdentity</name>
    <message>
        <source>Выходной файл «%1» — это входной файл «%2» (тот же файл): ничего не записано.</source>
        <translation>the output %1 is the input %2 (the same file): nothing was written</translation>
    </message>
</context>
<context>
    <name>orvane::ops::WriteGuard</name>
    <message>
        <source>Новая таблица символов</source>
        <translation>the new character table</translation>
    </message>
    <message>
        <source>Новый блок строк</source>
        <translation>the new string block</translation>
    </message>
    <message>
        <source>Новый блок глифов</source>
        <translation>the new glyph block</translation>
    </message>
    <message>
        <source>новую таблицу символов</source>
        <translation>the new character table</translation>
    </message>
    <message>
        <source>новый блок строк</source>
        <translation>the new string block</translation>
    </message>
    <message>
        <source>новый блок глифов</source>
        <translation>the new glyph block</translation>
    </message>
    <message>
        <source>каталог шрифтов</source>
        <translation>the font directory</translation>
    </message>
    <message>
        <source>область строк</source>
        <translation>the string area</translation>
    </message>
    <message>
        <source>заголовок варианта %1 шрифта «%2»</source>
        <translation>the header of variant %1 of font "%2"</translation>
    </message>
    <message>
        <source>таблицу символов варианта %1 шрифта «%2»</source>
        <translation>the character table of variant %1 of font "%2"</translation>
    </message>
    <message>
        <source>блок глифов варианта %1 шрифта «%2»</source>
        <translation>the glyph block of variant %1 of font "%2"</translation>
    </message>
    <message>
        <source>%1 по смещению %2 (%3 байт) перекрывает %4 по смещению %5 (%6 байт): общие %7 байт с %8. Ничего не записано.</source>
        <translation>%1 at %2 (%3 bytes) overlaps %4 at %5 (%6 bytes): %7 bytes shared from %8; nothing was written</translation>
    </message>
    <message>
        <source>и ещё %1</source>
        <translation>and %1 more</translation>
    </message>
</context>
<context>
    <name>orvane::ops::Delivery</name>
    <message>
        <source>Файл прошивки %1 не тот, что был прочтён (%2): запись в него отменена. Укажите прочтённый файл или прочтите этот</source>
        <translation>The firmware file %1 is not the one read (%2): it was not written. Name the file read, or read this one</translation>
    </message>
</context>
<context>
    <name>orvane::ImageDiffText</name>
    <message>
        <source>есть</source>
        <translation>present</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>absent</translation>
    </message>
    <message>
        <source>ширина %1 -&gt; %2</source>
        <translation>width %1 -&gt; %2</translation>
    </message>
    <message>
        <source>рисунок</source>
        <translation>glyph</translation>
    </message>
    <message>
        <source>не удалось открыть %1: %2</source>
        <translation>cannot open %1: %2</translation>
    </message>
    <message>
        <source>не удалось прочесть %1: %2</source>
        <translation>cannot read %1: %2</translation>
    </message>
    <message>
        <source>%1 и %2 совпадают
</source>
        <translation>%1 and %2 are identical
</translation>
    </message>
    <message>
        <source>--- %1 (%2 байт)
+++ %3 (%4 байт)
</source>
        <translation>--- %1 (%2 bytes)
+++ %3 (%4 bytes)
</translation>
    </message>
    <message>
        <source>шрифт "%1" есть только в %2
</source>
        <translation>font "%1" only in %2
</translation>
    </message>
    <message>
        <source>вариант %1 есть только в %2
</source>
        <translation>variant %1 only in %2
</translation>
    </message>
    <message>
        <source>вариант %1/%2: изменено кодов: %3%4
</source>
        <translation>variant %1/%2: %3 codes changed%4
</translation>
    </message>
    <message>
        <source> (в одном файле моноширинный, в другом пропорциональный)</source>
        <translation> (fixed on one side, proportional on the other)</translation>
    </message>
    <message>
        <source>  кодов только в %2: %1
</source>
        <translation>  %1 codes only in %2
</translation>
    </message>
    <message>
        <source>  ... и ещё %1
</source>
        <translation>  ... and %1 more
</translation>
    </message>
    <message>
        <source>строки: изменено ячеек: %1
</source>
        <translation>strings: %1 slots changed
</translation>
    </message>
    <message>
        <source>  %1 длина %2 -&gt; %3
</source>
        <translation>  %1 len %2 -&gt; %3
</translation>
    </message>
    <message>
        <source>прочие байты: изменено %1 в %2 диапазонах
</source>
        <translation>other bytes: %1 changed in %2 ranges
</translation>
    </message>
    <message>
        <source>файл изменился, пока его читали</source>
        <translation>the file changed while it was read</translation>
    </message>
    <message>
        <source>за концом %1 (%2 байт): %3 +%4, есть только в %5
</source>
        <translation>past the end of %1 (%2 bytes): %3 +%4, only in %5
</translation>
    </message>
    <message>
        <source>за концом %1 (%2 байт): %3 %4 +%5, не сравнивается
</source>
        <translation>past the end of %1 (%2 bytes): %3 %4 +%5, not compared
</translation>
    </message>
    <message>
        <source>показано %1 из %2 изменённых глифов; пропущено %3</source>
        <translation>%1 of %2 changed glyphs shown; %3 left out</translation>
    </message>
</context>
<context>
    <name>orvane::ImageMapText</name>
    <message>
        <source>  ЗА КОНЦОМ (файл кончается на %1)</source>
        <translation>  PAST END (image ends at %1)</translation>
    </message>
    <message>
        <source>  ПЕРЕСЕКАЕТСЯ</source>
        <translation>  OVERLAPS</translation>
    </message>
    <message>
        <source>файл прошивки %1: %2 байт (%3)
</source>
        <translation>image %1: %2 bytes (%3)
</translation>
    </message>
    <message>
        <source>каталог шрифтов по адресу %1: шрифтов: %2
</source>
        <translation>font directory at %1: %2 fonts
</translation>
    </message>
    <message>
        <source>шрифт %1 "%2" (ячейка %3), DataSize %4, вариантов: %5
</source>
        <translation>font %1 "%2" (slot %3), DataSize %4, %5 variants
</translation>
    </message>
    <message>
        <source>  вариант %1: </source>
        <translation>  variant %1: </translation>
    </message>
    <message>
        <source>моноширинный %1x%2</source>
        <translation>fixed %1x%2</translation>
    </message>
    <message>
        <source>пропорциональный, высота %1</source>
        <translation>proportional, height %1</translation>
    </message>
    <message>
        <source>, коды 0..%1 (%2), есть %3%4
</source>
        <translation>, codes 0..%1 (%2), %3 present%4
</translation>
    </message>
    <message>
        <source>, НЕ ЧИТАЕТСЯ</source>
        <translation>, NOT READABLE</translation>
    </message>
    <message>
        <source>    заголовок    %1
</source>
        <translation>    header       %1
</translation>
    </message>
    <message>
        <source>    таблица      %1
</source>
        <translation>    char table   %1
</translation>
    </message>
    <message>
        <source>    рисунки      %1
</source>
        <translation>    glyph block  %1
</translation>
    </message>
    <message>
        <source>    рисунки      нет (BitmapOffset 0)
</source>
        <translation>    glyph block  none (bitmap offset 0)
</translation>
    </message>
    <message>
        <source>    занято %1 из %2 байт%3%4
</source>
        <translation>    used %1 of %2 bytes%3%4
</translation>
    </message>
    <message>
        <source>: рисункам мало блока</source>
        <translation>: the glyphs need more than the block</translation>
    </message>
    <message>
        <source>    T %1 при A %2%3%4
</source>
        <translation>    T %1 against A %2%3%4
</translation>
    </message>
    <message>
        <source>: не помещается</source>
        <translation>: does not fit</translation>
    </message>
    <message>
        <source>область строк %1..%2: %3
</source>
        <translation>string area %1..%2: %3
</translation>
    </message>
    <message>
        <source>  ячеек: %1, текст %2 байт в ячейках на %3 байт%4, таблица кончается на %5%6%7
</source>
        <translation>  %1 slots, text %2 bytes in slots of %3 bytes%4, table ends at %5%6%7
</translation>
    </message>
    <message>
        <source>, последняя ячейка упирается в конец области</source>
        <translation>, the last slot runs into the end of the area</translation>
    </message>
    <message>
        <source>, просмотрены только первые %1 байт</source>
        <translation>, only the first %1 bytes scanned</translation>
    </message>
    <message>
        <source>  самые длинные строки (байт текста / длина ячейки):
</source>
        <translation>  longest strings (text bytes / slot length):
</translation>
    </message>
    <message>
        <source>пересечений нет, за концом файла ничего
</source>
        <translation>no overlaps, nothing past the end
</translation>
    </message>
    <message>
        <source>отметок: %1
</source>
        <translation>%1 flags:
</translation>
    </message>
    <message>
        <source>  за концом: %1 %2 +%3 выходит на %4 байт за конец файла (%5)
</source>
        <translation>  past end: %1 %2 +%3 runs %4 bytes past the end at %5
</translation>
    </message>
    <message>
        <source>  пересечение: у %1 и %2 общие %3 +%4
</source>
        <translation>  overlap: %1 and %2 share %3 +%4
</translation>
    </message>
    <message>
        <source>  ... и ещё %1
</source>
        <translation>  ... and %1 more
</translation>
    </message>
    <message>
        <source>каталог шрифтов</source>
        <translation>font directory</translation>
    </message>
    <message>
        <source>строки</source>
        <translation>strings</translation>
    </message>
    <message>
        <source>%1 заголовок</source>
        <translation>%1 header</translation>
    </message>
    <message>
        <source>%1 таблица символов</source>
        <translation>%1 char table</translation>
    </message>
    <message>
        <source>%1 рисунки</source>
        <translation>%1 glyphs</translation>
    </message>
</context>
<context>
    <name>orvane::MapPicture</name>
    <message>
        <source>%1 — %2 байт, %3 байт на точку, %4 на строку</source>
        <translation>%1 — %2 bytes, %3 bytes a pixel, %4 a row</translation>
    </message>
    <message>
        <source>диапазонов: %1, отметок: %2</source>
        <translation>%1 ranges, %2 flags</translation>
    </message>
    <message>
        <source>  за концом</source>
        <translation>  past end</translation>
    </message>
    <message>
        <source>  пересекается</source>
        <translation>  overlaps</translation>
    </message>
    <message>
        <source>... и ещё %1</source>
        <translation>... and %1 more</translation>
    </message>
</context>
</TS>
