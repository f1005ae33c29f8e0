<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="ru_RU">
<context>
    <name>orvane::TSurveyForm</name>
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
    <name>orvane::TSurveyDiffDialog</name>
    <message>
        <source>Сравнение прошивок</source>
        <translation>Firmware comparison</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>orvane::TSimbolEditorDlg</name>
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
        <source>Не удалось загрузить картинку из файла &quot;%1&quot;: файл не читается или не является картинкой BMP или PNG</source>
        <translation>Could not load a picture from &quot;%1&quot;: the file cannot be read or is not a BMP or PNG picture</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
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
    <name>orvane::TStringItemEditorDlg</name>
    <message>
        <source>Редактор строки</source>
        <translation>String editor</translation>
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
    <name>orvane::TStringEditorForm</name>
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
        <source>Перевод не внесён: ни одна строка не изменена.

</source>
        <translation>Translation not applied: no string was changed.

</translation>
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
        <source>Список строк пуст: сначала прочтите таблицу строк.</source>
        <translation>The string list is empty: read the string table first.</translation>
    </message>
    <message>
        <source>Файл %1 не создан: %2</source>
        <translation>File %1 not created: %2</translation>
    </message>
    <message>
        <source>Строки по адресам %1 содержат код 04, который программы gettext не принимают (этот редактор и orvane-tool читают его). Формат CSV передаёт их для других программ.</source>
        <translation>The strings at %1 contain code 04, which gettext tools do not accept (this editor and orvane-tool read it). Use CSV to pass them to other tools.</translation>
    </message>
    <message>
        <source>Файлы PO и CSV (*.po *.csv);;Все файлы (*)</source>
        <translation>PO and CSV files (*.po *.csv);;All files (*)</translation>
    </message>
    <message>
        <source>Файл %1 не прочитан: %2</source>
        <translation>File %1 not read: %2</translation>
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
        <source>
Неточных (fuzzy) переводов пропущено: %1.</source>
        <translation>
Fuzzy translations skipped: %1.</translation>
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
</context>
<context>
    <name>orvane::TOrvaneFontEditorMain</name>
    <message>
        <source>Редактор шрифтов и текста для SGH-S100, S300, V200</source>
        <translation>Font and text editor for SGH-S100, S300, V200</translation>
    </message>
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
        <source>Создать SREC-файл</source>
        <translation>Create SREC file</translation>
    </message>
    <message>
        <source>Редактор строк</source>
        <translation>String editor</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Удалить символ</source>
        <translation>Delete character</translation>
    </message>
    <message>
        <source>Эта операция, скорее всего, завершит работу программы. Продолжить?</source>
        <translation>This will most likely end the program. Continue?</translation>
    </message>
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
        <source>Не, ну вы на него посмотрите, настырный какой. А может, я сама не хочу этого делать</source>
        <translation>Well, look at this stubborn one. Maybe I don't want to do it myself</translation>
    </message>
    <message>
        <source>Сообщение</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Аааа, ламер за компьютером, спасайся кто может</source>
        <translation>Aaah, a lamer at the keyboard, run for your lives</translation>
    </message>
    <message>
        <source>Ну и пожалуйста, я в следующий раз сама не запущусь</source>
        <translation>Fine then, next time I won't start at all</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Недавние</source>
        <translation>Recent</translation>
    </message>
    <message>
        <source>Файлы прошивки, прочитанные или записанные последними</source>
        <translation>Firmware files read or written last</translation>
    </message>
    <message>
        <source>Карта прошивки</source>
        <translation>Firmware map</translation>
    </message>
    <message>
        <source>Сравнить с…</source>
        <translation>Compare with…</translation>
    </message>
    <message>
        <source>Не удалось открыть файл прошивки %1: %2</source>
        <translation>Cannot open the firmware file %1: %2</translation>
    </message>
    <message>
        <source>Файлы прошивки (*.bin);;Все файлы (*)</source>
        <translation>Firmware files (*.bin);;All files (*)</translation>
    </message>
    <message>
        <source>Не удалось сравнить прошивки: %1</source>
        <translation>Cannot compare the firmware files: %1</translation>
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
        <source>Размер шрифта</source>
        <translation>Font size</translation>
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
        <source>не запишется</source>
        <translation>won’t be written</translation>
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
        <source>Блок шрифта длиннее 65535 байт: шрифт не запишется</source>
        <translation>The font block is longer than 65535 bytes: the font will not be written</translation>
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
        <source>не удалось составить картинку шрифта</source>
        <translation>could not draw the font picture</translation>
    </message>
    <message>
        <source>Не удалось составить картинку шрифта. Файл не создан.</source>
        <translation>Could not draw the font picture. No file was created.</translation>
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
        <source>имя файла не выбрано</source>
        <translation>no file name chosen</translation>
    </message>
    <message>
        <source>Эта операция выставит ширину символа в 1, что позволит уменьшить общий размер шрифта. Продолжить?</source>
        <translation>This sets the character width to 1, which makes the whole font smaller. Continue?</translation>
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
    <message>
        <source>Импорт BDF…</source>
        <translation>Import BDF…</translation>
    </message>
    <message>
        <source>Экспорт BDF…</source>
        <translation>Export BDF…</translation>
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
        <source>У варианта шрифта высота 0: экспортировать нечего. Файл не создан.</source>
        <translation>The font variant is 0 pixels high: there is nothing to export. No file was created.</translation>
    </message>
    <message>
        <source>В варианте шрифта нет символов ненулевой ширины. Файл не создан.</source>
        <translation>The font variant has no characters wider than 0. No file was created.</translation>
    </message>
    <message>
        <source>В клетке варианта шрифта нет места ни для одного глифа. Ничего не изменено.</source>
        <translation>The cell of the font variant has no room for any glyph. Nothing was changed.</translation>
    </message>
    <message>
        <source>%1, строка %2</source>
        <translation>%1, line %2</translation>
    </message>
    <message>
        <source>Файл %1 не прочитан: %2. Ничего не изменено.</source>
        <translation>File %1 was not read: %2. Nothing was changed.</translation>
    </message>
    <message>
        <source>%1 глифов не помещаются в клетку шрифта: будет обрезано %2 из их %3 точек. Обрезать их?</source>
        <translation>%1 glyphs do not fit the font's cell: %2 of their %3 pixels would be cut. Cut them?</translation>
    </message>
    <message>
        <source>%1 глифов нельзя поместить в шрифт. Ничего не изменено.
%2</source>
        <translation>%1 glyphs cannot be placed in the font. Nothing was changed.
%2</translation>
    </message>
    <message>
        <source>импорт BDF %1</source>
        <translation>BDF import %1</translation>
    </message>
    <message>
        <source>Импортировано глифов: %1.</source>
        <translation>Glyphs imported: %1.</translation>
    </message>
    <message>
        <source>
Пропущено без кода телефона: %1 (%2%3).</source>
        <translation>
Left out, no phone code: %1 (%2%3).</translation>
    </message>
    <message>
        <source>
Пропущено с кодами вне 0–%1: %2, без кода: %3.</source>
        <translation>
Left out, codes outside 0–%1: %2, with no code: %3.</translation>
    </message>
    <message>
        <source>
Обрезано %1 из %2 точек у %3 глифов.</source>
        <translation>
Cut %1 of %2 pixels of %3 glyphs.</translation>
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
        <translation>“%1” is not a regular file (a pipe, device or socket): it cannot be opened.</translation>
    </message>
</context>
<context>
    <name>orvane::FlashOutcome</name>
    <message>
        <source>Файл прошивки «%1» изменился после чтения: прочтите его снова. Ничего не записано.</source>
        <translation>The firmware file “%1” has changed since it was read: read it again. Nothing was written.</translation>
    </message>
    <message>
        <source>Файл прошивки «%1» сейчас записывает другая программа: попробуйте позже. Ничего не записано.</source>
        <translation>Another program is writing the firmware file “%1” now: try again later. Nothing was written.</translation>
    </message>
    <message>
        <source>Блок по смещению %1 (%2 байт) выходит за конец файла прошивки «%3» (%4 байт). Ничего не записано.</source>
        <translation>The block at offset %1 (%2 bytes) reaches past the end of the firmware file “%3” (%4 bytes). Nothing was written.</translation>
    </message>
    <message>
        <source>Не удалось записать файл «%1»: %2. Недописанный файл удален, файл прошивки не изменен.</source>
        <translation>Could not write the file “%1”: %2. The partly written file was removed, the firmware file is unchanged.</translation>
    </message>
    <message>
        <source>Не удалось записать блок по смещению %1 (%2 байт) в файл прошивки «%3»: %4. %5 Файл «%6» удален.</source>
        <translation>Could not write the block at offset %1 (%2 bytes) into the firmware file “%3”: %4. %5 The file “%6” was removed.</translation>
    </message>
    <message>
        <source>Прежнее содержимое файла прошивки восстановлено.</source>
        <translation>The old contents of the firmware file were restored.</translation>
    </message>
    <message>
        <source>Восстановить прежнее содержимое не удалось: файл прошивки может быть изменен частично, проверьте его перед прошивкой.</source>
        <translation>Could not restore the old contents: the firmware file may be partly changed, check it before flashing.</translation>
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
        <translation>No font variant read</translation>
    </message>
    <message>
        <source>Текущий размер шрифта (%1) должен быть меньше (%2). Удалите из шрифта неиспользуемые символы</source>
        <translation>The font's current size (%1) must be smaller (%2). Delete unused characters from the font</translation>
    </message>
    <message>
        <source>Символ с кодом %1, последний в блоке шрифта (смещение %2), стал шире: ширина %3, можно не больше %4. Ничего не записано.</source>
        <translation>The character with code %1, the last in the font block (offset %2), has become wider: width %3, at most %4 allowed. Nothing was written.</translation>
    </message>
    <message>
        <source>Блок шрифта длиннее 65535 байт (символ с кодом %1 лежит со смещения %2, а размер блока при чтении дал %3 байт): такой шрифт записать нельзя. Ничего не записано.</source>
        <translation>The font block is longer than 65535 bytes (the character with code %1 starts at offset %2, but the block's size read as %3 bytes): such a font cannot be written. Nothing was written.</translation>
    </message>
    <message>
        <source>Символ с кодом %1 не входит в шрифт (коды от 0 до %2). Ничего не записано.</source>
        <translation>The character with code %1 is not in the font (codes 0 to %2). Nothing was written.</translation>
    </message>
    <message>
        <source>Ширина символа с кодом %1 (%2) не помещается в таблицу символов (не больше 255). Ничего не записано.</source>
        <translation>The width of the character with code %1 (%2) does not fit the character table (255 at most). Nothing was written.</translation>
    </message>
    <message>
        <source>Смещение символа с кодом %1 (%2) не помещается в таблицу символов (не больше 65535). Ничего не записано.</source>
        <translation>The offset of the character with code %1 (%2) does not fit the character table (65535 at most). Nothing was written.</translation>
    </message>
    <message>
        <source>Символ с кодом %1 (смещение %2, %3 байт) выходит за конец блока шрифта (%4 байт). Ничего не записано.</source>
        <translation>The character with code %1 (offset %2, %3 bytes) reaches past the end of the font block (%4 bytes). Nothing was written.</translation>
    </message>
    <message>
        <source>Символ с кодом %1 (смещение %2, %3 байт) лег бы на символ с кодом %4 (смещение %5, %6 байт). Удалите из шрифта неиспользуемые символы. Ничего не записано.</source>
        <translation>The character with code %1 (offset %2, %3 bytes) would lie on the character with code %4 (offset %5, %6 bytes). Delete unused characters from the font. Nothing was written.</translation>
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
</context>
<context>
    <name>orvane::TStringEditorForm</name>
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
</context>
</TS>
