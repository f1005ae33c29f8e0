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
</TS>
